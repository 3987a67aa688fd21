// The score server's web site: the pages and JSON of WebPage.h kept as
// ready replies that follow each commit, and the few files they use
// (style sheet, icon, the game's fonts with their licence), built in.
#pragma once

#include <microhttpd.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ScoreRules.h"
#include "WebPage.h"

namespace zscore {

// A file compiled into the server (generated at build time).
struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
// "site.css", "favicon.svg", "fonts/title.otf" and "fonts/text.otf" (or .ttf,
// as configured), "fonts/OFL.txt".
const std::vector<EmbeddedFile>& webFiles();

class WebSite {
 public:
  WebSite();
  ~WebSite();
  WebSite(const WebSite&) = delete;
  WebSite& operator=(const WebSite&) = delete;

  // A table's best entries changed (and once per table at start). `table`
  // indexes tableNames().
  void publish(std::size_t table, const std::vector<Entry>& rows);

  // Queues the reply when the raw request target names a page or file of
  // the site; false for any other target.
  bool answer(MHD_Connection* con, std::string_view rawTarget, MHD_Result& queued);

 private:
  // A page is built when it is first asked for after a change, not at each
  // commit: commits come far more often than page views under load, and
  // building the pages would lengthen every commit by tens of microseconds.
  struct View {
    MHD_Response* reply = nullptr;
    bool stale = true;

    template <class Build>
    MHD_Response* upToDate(Build build) {
      if (stale) {
        if (reply) MHD_destroy_response(reply);
        reply = build();
        stale = false;
      }
      return reply;
    }
  };
  MHD_Response* current(const WebRoute& route);

  std::mutex mutex_;  // guards the tables and views; in-flight replies hold their own reference
  std::vector<std::vector<Entry>> tables_;
  View front_;
  std::vector<View> pages_;
  std::vector<View> json_;

  std::map<std::string, MHD_Response*, std::less<>> files_;  // by path, fixed after start
};

}  // namespace zscore
