// What each request gets: a table from the cache, a submission checked by
// the gate and queued with the commit writer (its request suspended until
// the commit), a page of the web site, or an error. It answers through the
// library's connection and never sees a socket; the listener calls it on the
// thread of the loop that serves the connection, and the commit writer's
// thread tells it a group's outcome. The gate is shared by the loops under
// its own lock.
#pragma once

#include <microhttpd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AccessLog.h"
#include "CommitWriter.h"
#include "Listener.h"
#include "ScoreRules.h"
#include "ServerOptions.h"
#include "TableCache.h"
#include "WebSite.h"

namespace zscore {

// An IP address literal in its usual text form, or nothing for anything else.
std::optional<std::string> canonicalAddress(const char* text);

class Routes : public RequestHandler {
 public:
  // `options` (the score range, the rate) must outlive the routes.
  Routes(const Options& options, std::string password, TableCache& cache, WebSite& site, CommitWriter& writer,
         AccessLog& log);
  ~Routes() override { clear(); }

  MHD_Result request(MHD_Connection* con, Connection& connection, const char* method) override;
  void completed(Connection& connection) override;

  // The writer has committed (or failed to commit) a group: its requests
  // are resumed to answer it (the writer's thread).
  void answer(const std::vector<CommitWriter::Pending>& group, bool committed);

  // Submissions queued but not yet sent back.
  int unanswered() const { return unanswered_.load(); }

  void clear();

 private:
  MHD_Result reply(MHD_Connection* con, Connection& connection, unsigned status);
  MHD_Result serveTable(MHD_Connection* con, Connection& connection, const std::string& table, TableCache::Kind kind);

  const Options& options_;
  std::string password_;
  TableCache& cache_;
  WebSite& site_;
  CommitWriter& writer_;
  AccessLog& log_;
  std::map<unsigned, MHD_Response*> errors_;

  std::mutex gateMutex_;
  SubmissionGate gate_;

  std::atomic<int> unanswered_{0};    // submissions queued but not yet sent back
  std::vector<Connection*> resumed_;  // the writer's alone
};

}  // namespace zscore
