// The event side of the server: the listening socket, a few event loops
// (one thread and one libmicrohttpd daemon each) that share it, and the
// check of each new connection's request head before the library sees it.
// A connection stays with its loop until its whole head has arrived (looked
// at, not read), within the time-out and the connection caps; heads the
// library would answer wrongly are answered here; whole ones go to the
// loop's daemon, whose requests are handed to a RequestHandler. It knows
// nothing of what a request asks for. Each loop's waiting heads and daemon
// are its own thread's; the caps are shared under the admission's lock.
#pragma once

#include <microhttpd.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "AccessLog.h"
#include "Admission.h"
#include "Connection.h"
#include "RequestHead.h"
#include "ServerOptions.h"

namespace zscore {

// What the event loops hand requests to, on the thread of the loop that
// serves the connection.
class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  // A request's head has arrived, and again when a suspended request is
  // resumed: queue its reply, or suspend it.
  virtual MHD_Result request(MHD_Connection* con, Connection& connection, const char* method) = 0;
  // Its reply was sent, or the connection ended without one.
  virtual void completed(Connection& connection) = 0;
};

class Listener {
 public:
  using Clock = std::chrono::steady_clock;

  // `options` (listen address, loops, caps, time-out, trusted proxy) are
  // read when opening and starting, and must outlive the listener.
  Listener(const Options& options, RequestHandler& handler, AccessLog& log);
  ~Listener() { stop(); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  bool open(std::string& error);
  bool startLoops(std::string& error);
  // Prints "listening HOST:PORT" (useful with port 0) on standard output.
  void announce() const;

  // No new connections; those open are still served.
  void stopListening();
  // Ends the loops, closing the connections still sending their heads.
  void stop();

  // Resumes requests suspended for a commit, from any thread, waking each
  // loop concerned once: daemons driven by our own loops learn of resumed
  // connections only when their loop runs. (A resumed connection may be
  // answered and gone at once: nothing of it is touched after its resume.)
  static void resume(const std::vector<Connection*>& connections);

 private:
  // A new connection stays with its loop, not yet with the library, until
  // its whole request head has arrived (looked at without reading it).
  struct WaitingHead {
    Admission::Place* place;
    sockaddr_storage addr;
    socklen_t addrLen;
    Clock::time_point accepted;
    bool watched = false;  // in the loop's epoll set
  };
  struct Loop {
    Listener* listener = nullptr;
    MHD_Daemon* daemon = nullptr;
    int epollFd = -1;
    int wakeFd = -1;  // eventfd: connections resumed, or stop
    std::thread thread;
    std::unordered_map<int, WaitingHead> waiting;  // by socket; this loop's thread only
    Clock::time_point nextExpiry;
    std::optional<Clock::time_point> acceptPausedUntil;
    // The place of the connection being given to the daemon, until the
    // daemon's notice that it took it in picks it up (on this thread,
    // within the hand-over); from then on the place is given back when the
    // daemon says it closed.
    Admission::Place* handingOver = nullptr;
  };

  static void* onUri(void* cls, const char* uri, MHD_Connection* con);
  static void onConnection(void* cls, MHD_Connection* con, void** socketContext, MHD_ConnectionNotificationCode code);
  static MHD_Result onRequest(void* cls, MHD_Connection* con, const char* url, const char* method, const char* version,
                              const char* upload, size_t* uploadSize, void** conCls);
  static void onCompleted(void* cls, MHD_Connection* con, void** conCls, MHD_RequestTerminationCode toe);

  bool isTrustedProxy(const std::string& peer) const {
    return !options_.trustedProxy.empty() && peer == options_.trustedProxy;
  }
  void runLoop(Loop& loop);
  void acceptSome(Loop& loop);
  void pauseAccepting(Loop& loop);
  void resumeAcceptingWhenDue(Loop& loop);
  void lookAtHead(Loop& loop, int fd, WaitingHead& waiting);
  bool watchForMore(Loop& loop, int fd, WaitingHead& waiting);
  void stopWatching(Loop& loop, int fd);
  void dropExpiredHeads(Loop& loop);
  void refuseHead(int fd, const WaitingHead& waiting, const HeadLook& look);

  const Options& options_;
  RequestHandler& handler_;
  AccessLog& log_;
  // One event loop per thread, each driving its own daemon. They wait on
  // the one listening socket with EPOLLEXCLUSIVE, so that a new connection
  // wakes one idle loop, and whichever loop is free takes the next one.
  // (The library's thread pool woke every thread for every connection,
  // which on a busy machine cost CPU time and lengthened the slowest
  // replies; a listening socket per thread left connections waiting
  // behind a thread that was not running while another sat idle.)
  std::vector<std::unique_ptr<Loop>> loops_;
  int listenFd_ = -1;
  int family_ = AF_INET;
  std::atomic<bool> loopsStop_{false};
  std::atomic<bool> listening_{true};  // false once shutting down
  Admission admission_;
};

}  // namespace zscore
