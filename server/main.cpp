// zentara-scored: the world high-score server.
//
// A few event loops (one thread and one libmicrohttpd daemon each, sharing
// the listening socket) answer fetches from a cached reply per table.
// Submissions are suspended and handed to a single writer thread that commits
// whatever has queued up in one transaction (synchronous=FULL) and only then
// resumes the waiting connections. The cached replies follow the commits in
// memory; the store is read only at start. Each of those jobs is a room of
// its own (see README.md); this file starts them.

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Server.h"
#include "ServerOptions.h"

namespace {

using namespace zscore;

// Raises the open-file limit as far as allowed and keeps the connection cap
// below it: accepting past the limit fails, and would fail again at once.
void fitConnectionsToFileLimit(Options& opt) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  // Files of our own (standard streams, log, two database connections with
  // their log and index files, four per event loop), and room for sockets
  // shut to make room or refused at a cap, which close a moment later.
  rlim_t reserve = 64 + 4 * static_cast<rlim_t>(opt.threads);
  rlim_t room = limit.rlim_cur > 2 * reserve ? limit.rlim_cur - reserve : limit.rlim_cur / 2;
  if (limit.rlim_cur == RLIM_INFINITY || opt.maxConnections <= room) return;
  std::fprintf(stderr,
               "zentara-scored: --max-connections lowered from %u to %u to fit the open-file "
               "limit of %llu\n",
               opt.maxConnections, static_cast<unsigned>(room), static_cast<unsigned long long>(limit.rlim_cur));
  opt.maxConnections = static_cast<unsigned>(std::max<rlim_t>(1, room));
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseOptions(argc, argv, opt)) return 2;
  std::string password, error;
  if (!readPassword(opt, password, error)) {
    std::fprintf(stderr, "zentara-scored: %s\n", error.c_str());
    return 2;
  }

  // Signals are taken by sigwait below; every thread inherits the mask.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);

  fitConnectionsToFileLimit(opt);
  Server server(std::move(opt), std::move(password));
  if (!server.start(error)) {
    std::fprintf(stderr, "zentara-scored: %s\n", error.c_str());
    server.shutdown();
    return 1;
  }
  int sig = 0;
  sigwait(&set, &sig);
  server.shutdown();
  return 0;
}
