// The score server put together: the access log, the commit writer with its
// store, the table cache and the web site that follow its commits, the
// routes, and the listener with its event loops that hands them requests.
// Starts them in the order each needs the others, and stops them so that
// the submissions in flight are committed and answered before the loops
// end. Used from main's thread only.
#pragma once

#include <string>

#include "AccessLog.h"
#include "CommitWriter.h"
#include "Listener.h"
#include "Routes.h"
#include "ServerOptions.h"
#include "TableCache.h"
#include "WebSite.h"

namespace zscore {

class Server {
 public:
  Server(Options options, std::string password);

  // Prints "listening HOST:PORT" once it listens; false with the reason.
  bool start(std::string& error);
  // Also after a failed start.
  void shutdown();

 private:
  Options options_;
  AccessLog log_;
  WebSite site_;
  TableCache cache_;
  CommitWriter writer_;
  Routes routes_;
  Listener listener_;
};

}  // namespace zscore
