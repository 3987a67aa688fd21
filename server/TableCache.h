// The replies to fetches, kept in memory: for each table, its best entries
// and the ready replies made from them (the cacheable fetch with its
// validator, the 304 for a cache that holds it already, and the same table
// as a submission's never-cached answer), with the web site's pages told of
// each change. The store is read only at start; from then on the cache
// follows the commit writer's own commits, so that a fetch never waits for
// the database. The best entries are the writer's thread's alone once it
// runs; the replies are swapped under a lock that the event loops take to
// queue one.
#pragma once

#include <microhttpd.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "ScoreRules.h"
#include "ScoreStore.h"
#include "WebSite.h"

namespace zscore {

class TableCache {
 public:
  enum class Kind { Fetch, Submission };

  TableCache(WebSite& site, unsigned maxAgeSeconds) : site_(site), maxAgeSeconds_(maxAgeSeconds) {}
  ~TableCache() { clear(); }
  TableCache(const TableCache&) = delete;
  TableCache& operator=(const TableCache&) = delete;

  // Reads each table once, before the writer starts.
  bool load(ScoreStore& store, std::string& error);

  // Rows the writer has just committed, with their ids (its thread only):
  // merged into their tables, whose replies are then rebuilt.
  void add(const std::vector<Submission>& rows, const std::vector<std::int64_t>& ids);

  // Calls `queue(status, reply)` with the reply to `kind` of `table` (one of
  // tableNames()), a 304 when `ifNoneMatch` names the table as it is. The
  // reply is valid only within the call: it is made under the cache's lock,
  // and a commit may replace it at any moment after.
  template <class Queue>
  MHD_Result serve(const std::string& table, Kind kind, const char* ifNoneMatch, Queue queue) {
    std::lock_guard lock(mutex_);
    const Replies& replies = replies_[indexOf(table)];
    if (ifNoneMatch && noneMatchHits(ifNoneMatch, replies.tag))
      return queue(MHD_HTTP_NOT_MODIFIED, replies.notModified);
    return queue(MHD_HTTP_OK, kind == Kind::Fetch ? replies.fetch : replies.submission);
  }

  void clear();

 private:
  // The replies of one table, rebuilt after each commit that changes it.
  struct Replies {
    MHD_Response* fetch = nullptr;        // cacheable, with its validator
    MHD_Response* submission = nullptr;   // the same table, never to be cached
    MHD_Response* notModified = nullptr;  // 304 for a cache that holds it already
    std::string tag;
    void destroy() {
      for (auto* r : {fetch, submission, notModified})
        if (r) MHD_destroy_response(r);  // in-flight replies hold their own reference
    }
  };

  static std::size_t indexOf(const std::string& table);
  void publish(std::size_t table);

  WebSite& site_;  // the pages for browsers, beside the game's replies
  unsigned maxAgeSeconds_;
  std::vector<std::vector<Ranked>> best_;   // per table; the writer's alone once started
  std::vector<std::vector<Ranked>> added_;  // per table, the writer's scratch space
  std::mutex mutex_;
  std::vector<Replies> replies_;  // by table
};

}  // namespace zscore
