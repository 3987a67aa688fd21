// zentara-scored: the world high-score server.
//
// A few event loops (one thread and one libmicrohttpd daemon each, sharing
// the listening socket) answer fetches from a cached reply per table.
// Submissions are suspended and handed to a single writer thread that commits
// whatever has queued up in one transaction (synchronous=FULL) and only then
// resumes the waiting connections. The cached replies follow the commits in
// memory; the store is read only at start.

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Admission.h"
#include "RequestHead.h"
#include "ScoreRules.h"
#include "ScoreStore.h"
#include "ServerOptions.h"
#include "WebSite.h"

namespace {

using namespace zscore;
using Clock = std::chrono::steady_clock;

// WAL frames (pages) that trigger a checkpoint. SQLite's default of 1,000
// let the log grow to 4 MB while the data of 1,500 scores took 100 KB: on a
// small disk the log alone filled it and could then not be checkpointed,
// for want of room for the database to take its pages.
constexpr int kCheckpointFrames = 64;
// Longest wait for more submissions to join a commit.
constexpr auto kMaxGather = std::chrono::microseconds(1000);
// Commits started at once after a gather that came up short.
constexpr int kGatherBackoff = 8;
// Memory the library gives each connection: room for the longest head the
// server takes, with its most header lines, beside the longest reply head.
// At 8 KiB, heads of 7.6 to 8 KiB were closed unanswered (from 7.6 KiB for
// the front page, whose reply head is the longest; from 7.9 for a table).
constexpr std::size_t kConnectionMemory = 16384;

// The game's tables hold the name bytes it sent, one Latin-1 character each
// (the web pages read them so too); the other plain texts are ASCII. A stated
// charset and no sniffing keep a browser from reading a name as markup.
constexpr const char* kPlainText = "text/plain; charset=iso-8859-1";
constexpr const char* kContentTypeOptions = "X-Content-Type-Options";

// Heads answered before the library sees them: reason phrase and body.
const std::map<unsigned, std::pair<const char*, const char*>> kHeadRefusals = {
    {400, {"Bad Request", "bad request"}},
    {414, {"URI Too Long", "request line too long"}},
    {431, {"Request Header Fields Too Large", "request head too large"}},
    {505, {"HTTP Version Not Supported", "HTTP version not supported"}},
};

std::string peerText(const sockaddr* addr) {
  char text[INET6_ADDRSTRLEN] = "";
  if (addr && addr->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
  else if (addr && addr->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
  return text;
}

// An IP address literal in its usual text form, or nothing for anything else.
std::optional<std::string> canonicalAddress(const char* text) {
  unsigned char bytes[sizeof(in6_addr)];
  char out[INET6_ADDRSTRLEN];
  for (int family : {AF_INET, AF_INET6})
    if (inet_pton(family, text, bytes) == 1 && inet_ntop(family, bytes, out, sizeof out)) return std::string(out);
  return std::nullopt;
}

// Whether nothing more can arrive: the peer closed, or the socket was shut.
bool hungUp(int fd) {
  pollfd p{fd, POLLRDHUP, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

int listenOn(int family, const sockaddr* addr, socklen_t len) {
  int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  // Wake for a connection once its first bytes are in (a second at most):
  // the head is then usually whole when it is looked at.
  setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &one, sizeof one);
  if (bind(fd, addr, len) == 0 && listen(fd, 4096) == 0) return fd;
  int saved = errno;
  close(fd);
  errno = saved;
  return -1;
}

// ---- per-connection state ----------------------------------------------

enum class Phase { Fresh, Waiting, Done };

struct ConnCtx {
  Admission::Place* place = nullptr;  // its connection's place under the caps
  std::string client;                 // peer address as text
  bool viaTrustedProxy = false;       // the peer is the configured proxy
  std::string requester;              // who asked this request: the peer, or whom the proxy names
  int loopWakeFd = -1;                // wakes the event loop that serves it
  std::string rawUri;                 // request target as sent, only kept for routing
  std::string method;
  Phase phase = Phase::Fresh;
  std::atomic<int> result{0};  // set by the writer before it resumes us
  int status = 0;
  bool suspended = false;
  Clock::time_point start;
};

struct Pending {
  Submission submission;
  ConnCtx* ctx;
  MHD_Connection* conn;
};

// How the writer paces its commits to gather submissions into groups.
struct GroupPacing {
  std::size_t lastGroup = 0;      // answered by the previous commit
  Clock::time_point gatherUntil;  // end of the wait for them to come back
  int skipGathers = 0;            // commits left without gathering
};

class Server {
 public:
  explicit Server(Options o, std::string password)
      : opt_(std::move(o)),
        password_(std::move(password)),
        admission_(opt_.maxConnections, opt_.perIpConnections),
        gate_(opt_.ratePerMinute) {}

  bool start(std::string& error);
  void shutdown();

 private:
  static void* onUri(void* cls, const char* uri, MHD_Connection* con);
  static void onConnection(void* cls, MHD_Connection* con, void** socketContext, MHD_ConnectionNotificationCode code);
  static MHD_Result onRequest(void* cls, MHD_Connection* con, const char* url, const char* method, const char* version,
                              const char* upload, size_t* uploadSize, void** conCls);
  static void onCompleted(void* cls, MHD_Connection* con, void** conCls, MHD_RequestTerminationCode toe);

  MHD_Result handle(MHD_Connection* con, ConnCtx* ctx, const char* method);
  MHD_Result reply(MHD_Connection* con, ConnCtx* ctx, unsigned status);
  enum class TableReply { Fetch, Submission };
  MHD_Result serveTable(MHD_Connection* con, ConnCtx* ctx, const std::string& table, TableReply kind);
  void publishTable(std::size_t table);
  bool takeGroup(std::vector<Pending>& batch, GroupPacing& pace);
  void writerLoop();
  void checkpointLoop();
  void logAccess(const std::string& client, std::string_view method, std::string_view target, int status,
                 Clock::time_point start);
  int tableIndex(const std::string& table) const;
  bool isTrustedProxy(const std::string& peer) const { return !opt_.trustedProxy.empty() && peer == opt_.trustedProxy; }
  struct Loop;
  bool openListener(std::string& error);
  bool startLoops(std::string& error);
  void runLoop(Loop& loop);
  void acceptSome(Loop& loop);
  void pauseAccepting(Loop& loop);
  void resumeAcceptingWhenDue(Loop& loop);
  struct WaitingHead;
  void lookAtHead(Loop& loop, int fd, WaitingHead& waiting);
  bool watchForMore(Loop& loop, int fd, WaitingHead& waiting);
  void stopWatching(Loop& loop, int fd);
  void dropExpiredHeads(Loop& loop);
  void refuseHead(int fd, const WaitingHead& waiting, const HeadLook& look);

  Options opt_;
  std::string password_;
  // One event loop per thread, each driving its own daemon. They wait on
  // the one listening socket with EPOLLEXCLUSIVE, so that a new connection
  // wakes one idle loop, and whichever loop is free takes the next one.
  // (The library's thread pool woke every thread for every connection,
  // which on a busy machine cost CPU time and lengthened the slowest
  // replies; a listening socket per thread left connections waiting
  // behind a thread that was not running while another sat idle.)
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
    MHD_Daemon* daemon = nullptr;
    int epollFd = -1;
    int wakeFd = -1;  // eventfd: connections resumed, or stop
    std::thread thread;
    std::unordered_map<int, WaitingHead> waiting;  // by socket; this loop's thread only
    Clock::time_point nextExpiry;
    std::optional<Clock::time_point> acceptPausedUntil;
  };
  std::vector<std::unique_ptr<Loop>> loops_;
  int listenFd_ = -1;
  int family_ = AF_INET;
  std::atomic<bool> loopsStop_{false};
  std::atomic<bool> listening_{true};  // false once shutting down
  Admission admission_;

  std::mutex cacheMutex_;
  // The replies of one table, rebuilt after each commit that changes it.
  struct TableReplies {
    MHD_Response* fetch = nullptr;        // cacheable, with its validator
    MHD_Response* submission = nullptr;   // the same table, never to be cached
    MHD_Response* notModified = nullptr;  // 304 for a cache that holds it already
    std::string tag;
    void destroy() {
      for (auto* r : {fetch, submission, notModified})
        if (r) MHD_destroy_response(r);  // in-flight replies hold their own reference
    }
  };
  std::vector<TableReplies> cache_;        // by table
  std::vector<std::vector<Ranked>> best_;  // per table; the writer's alone once started
  std::map<unsigned, MHD_Response*> errors_;
  WebSite web_;  // the pages for browsers, beside the game's replies

  std::mutex gateMutex_;
  SubmissionGate gate_;

  std::mutex queueMutex_;
  std::condition_variable queueCv_;
  // Queue length at which the writer wants waking: 1 when idle, more while
  // it gathers a group. Wake-ups below it would only cost a context switch.
  std::size_t wakeAt_ = 1;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  bool accepting_ = true;
  std::thread writer_;
  ScoreStore store_;

  // A second connection checkpoints the log, so that commits never wait
  // for one.
  ScoreStore checkpointStore_;
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointCv_;
  bool checkpointDue_ = false;
  bool checkpointStop_ = false;
  bool logFarBehind_ = false;     // the writer's alone
  std::mutex checkpointRunning_;  // held through each checkpoint

  std::atomic<int> unanswered_{0};  // submissions queued but not yet sent back
  FILE* log_ = nullptr;
  std::mutex logMutex_;
};

int Server::tableIndex(const std::string& table) const {
  const auto& names = tableNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == table) return static_cast<int>(i);
  return -1;
}

MHD_Response* textResponse(const std::string& body, bool close) {
  auto* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, kPlainText);
  MHD_add_response_header(r, kContentTypeOptions, "nosniff");
  if (close) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
  return r;
}

void Server::publishTable(std::size_t table) {
  std::vector<Entry> rows;
  rows.reserve(best_[table].size());
  for (const auto& r : best_[table]) rows.push_back(r.entry);
  std::string body = formatTable(rows);
  web_.publish(table, rows);
  TableReplies fresh;
  fresh.tag = entityTag(body);
  std::string cacheControl = "public, max-age=" + std::to_string(opt_.cacheMaxAge);
  fresh.fetch = textResponse(body, false);
  fresh.submission = textResponse(body, false);
  // Made with the body, though the library sends none with a 304: it then
  // says the length of the 200 reply, which is the only length a 304 may give.
  fresh.notModified = MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(fresh.notModified, kContentTypeOptions, "nosniff");
  for (auto* r : {fresh.fetch, fresh.notModified}) {
    MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, cacheControl.c_str());
    MHD_add_response_header(r, MHD_HTTP_HEADER_ETAG, fresh.tag.c_str());
  }
  MHD_add_response_header(fresh.submission, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  TableReplies old;
  {
    std::lock_guard lock(cacheMutex_);
    old = cache_[table];
    cache_[table] = fresh;
  }
  old.destroy();
}

bool Server::start(std::string& error) {
  if (!opt_.trustedProxy.empty()) {
    auto address = canonicalAddress(opt_.trustedProxy.c_str());
    if (!address) {
      error = "bad --trusted-proxy address (want an IP address)";
      return false;
    }
    opt_.trustedProxy = *address;
  }
  if (opt_.accessLog == "-") {
    log_ = stderr;
  } else if (opt_.accessLog != "off" && opt_.accessLog != "none") {
    log_ = std::fopen(opt_.accessLog.c_str(), "a");
    if (!log_) {
      error = "cannot open access log " + opt_.accessLog;
      return false;
    }
  }

  if (!store_.open(opt_.db, opt_.maxDbBytes, error)) return false;
  if (store_.writable()) {
    // Start with the log of an earlier run (perhaps one that filled the
    // disk) moved into the database, when there is room for it.
    std::string ignored;
    store_.emptyLog(ignored);
  }
  cache_.assign(tableNames().size(), TableReplies{});
  best_.assign(tableNames().size(), {});
  for (std::size_t t = 0; t < tableNames().size(); ++t) {
    // Read once; from here on the cache follows our own commits.
    if (!store_.top(tableNames()[t], kTableRows, best_[t], error)) {
      error = "cannot read the database: " + error;
      return false;
    }
    publishTable(t);
  }
  if (store_.writable()) {
    std::string ignored;
    if (checkpointStore_.open(opt_.db, 0, ignored)) {
      store_.moveCheckpoints([this](int frames) {
        if (frames < kCheckpointFrames) return;
        {
          std::lock_guard lock(checkpointMutex_);
          checkpointDue_ = true;
        }
        checkpointCv_.notify_one();
        // The log starts again from its beginning only once a
        // checkpoint has caught up with it; one running beside steady
        // commits can keep falling a few frames short, and the log
        // then grows without end (3 MB for 400 scores). The writer
        // catches up itself, between commits, once it is a few times
        // the mark (not from inside this hook).
        if (frames >= kCheckpointFrames * 4) logFarBehind_ = true;
      });
      checkpointer_ = std::thread([this] { checkpointLoop(); });
    }
  }
  errors_[400] = textResponse("bad request", true);
  errors_[403] = textResponse("forbidden", true);
  errors_[404] = textResponse("not found", true);
  errors_[405] = textResponse("method not allowed", true);
  errors_[413] = textResponse("request body not allowed", true);
  errors_[429] = textResponse("too many submissions", true);
  errors_[503] = textResponse("storage unavailable", true);
  MHD_add_response_header(errors_[405], MHD_HTTP_HEADER_ALLOW, "GET");

  if (!openListener(error)) return false;
  writer_ = std::thread([this] { writerLoop(); });
  if (!startLoops(error)) return false;

  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &len);
  char host[INET6_ADDRSTRLEN] = "?";
  unsigned boundPort = 0;
  if (bound.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&bound);
    inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
    boundPort = ntohs(a->sin6_port);
    std::printf("listening [%s]:%u\n", host, boundPort);
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&bound);
    inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    boundPort = ntohs(a->sin_port);
    std::printf("listening %s:%u\n", host, boundPort);
  }
  std::fflush(stdout);
  return true;
}

bool Server::openListener(std::string& error) {
  auto addr = parseListenAddress(opt_.listen);
  if (!addr) {
    error = "bad --listen address (want HOST:PORT)";
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* res = nullptr;
  std::string port = std::to_string(addr->port);
  if (int rc = getaddrinfo(addr->host.c_str(), port.c_str(), &hints, &res); rc != 0) {
    error = std::string("cannot resolve listen host: ") + gai_strerror(rc);
    return false;
  }
  for (auto* ai = res; ai && listenFd_ < 0; ai = ai->ai_next) {
    listenFd_ = listenOn(ai->ai_family, ai->ai_addr, ai->ai_addrlen);
    family_ = ai->ai_family;
  }
  freeaddrinfo(res);
  if (listenFd_ < 0) {
    error = "cannot listen on " + opt_.listen + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Server::startLoops(std::string& error) {
  unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO | MHD_USE_NO_LISTEN_SOCKET;
  if (family_ == AF_INET6) flags |= MHD_USE_IPv6;
  for (unsigned i = 0; i < opt_.threads; ++i) {
    loops_.push_back(std::make_unique<Loop>());
    Loop& loop = *loops_.back();
    // The connection caps are the admission's, counted over all loops;
    // a daemon's own limit only needs to be no lower.
    loop.daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Server::onRequest, this, MHD_OPTION_CONNECTION_LIMIT,
                                   opt_.maxConnections, MHD_OPTION_CONNECTION_TIMEOUT, opt_.timeoutSeconds,
                                   MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_URI_LOG_CALLBACK,
                                   &Server::onUri, this, MHD_OPTION_NOTIFY_CONNECTION, &Server::onConnection, this,
                                   MHD_OPTION_NOTIFY_COMPLETED, &Server::onCompleted, this, MHD_OPTION_END);
    const MHD_DaemonInfo* info = loop.daemon ? MHD_get_daemon_info(loop.daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
    loop.epollFd = epoll_create1(EPOLL_CLOEXEC);
    loop.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!info || loop.epollFd < 0 || loop.wakeFd < 0) {
      error = "cannot start the HTTP daemon";
      return false;
    }
    // The daemon's own epoll set (its connections, and the signal that
    // a suspended one was resumed) nests inside the loop's.
    epoll_event daemonEv{};
    daemonEv.events = EPOLLIN;
    daemonEv.data.fd = info->epoll_fd;
    epoll_event wakeEv{};
    wakeEv.events = EPOLLIN;
    wakeEv.data.fd = loop.wakeFd;
    epoll_event listenEv{};
    listenEv.events = EPOLLIN | EPOLLEXCLUSIVE;
    listenEv.data.fd = listenFd_;
    if (epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, info->epoll_fd, &daemonEv) != 0 ||
        epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, loop.wakeFd, &wakeEv) != 0 ||
        epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, listenFd_, &listenEv) != 0) {
      error = std::string("cannot set up the event loop: ") + std::strerror(errno);
      return false;
    }
  }
  for (auto& loop : loops_) loop->thread = std::thread([this, &l = *loop] { runLoop(l); });
  return true;
}

// Set while a connection is handed to the daemon: the daemon's notice that
// it took it in picks up its place; from then on the place is given back
// when the daemon says it closed.
thread_local Admission::Place* handingOver = nullptr;
thread_local bool connectionStarted = false;

// Takes a few new connections, not all that wait: the others go to loops
// that are free. Those over a cap are closed at once.
void Server::acceptSome(Loop& loop) {
  for (int i = 0; i < 4; ++i) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of files or memory: the socket stays readable, so waiting
      // on it again at once would spin. Leave it to the others a while.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) pauseAccepting(loop);
      return;  // none left, or one that failed on its way in
    }
    std::string peer = peerText(reinterpret_cast<sockaddr*>(&addr));
    Admission::Place* place = admission_.admit(peer, fd, isTrustedProxy(peer));
    if (!place) {
      close(fd);
      continue;
    }
    auto& waiting = loop.waiting[fd];
    waiting = WaitingHead{place, addr, len, Clock::now()};
    // Most requests are there already; the rest are watched for more.
    lookAtHead(loop, fd, waiting);
  }
}

constexpr auto kAcceptPause = std::chrono::milliseconds(100);

void Server::pauseAccepting(Loop& loop) {
  if (loop.acceptPausedUntil) return;
  epoll_ctl(loop.epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
  loop.acceptPausedUntil = Clock::now() + kAcceptPause;
}

void Server::resumeAcceptingWhenDue(Loop& loop) {
  if (!loop.acceptPausedUntil || Clock::now() < *loop.acceptPausedUntil) return;
  loop.acceptPausedUntil.reset();
  if (!listening_.load()) return;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLEXCLUSIVE;
  ev.data.fd = listenFd_;
  epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
}

void Server::stopWatching(Loop& loop, int fd) {
  auto it = loop.waiting.find(fd);
  if (it->second.watched) epoll_ctl(loop.epollFd, EPOLL_CTL_DEL, fd, nullptr);
  loop.waiting.erase(it);
}

void Server::refuseHead(int fd, const WaitingHead& waiting, const HeadLook& look) {
  const auto& [reason, body] = kHeadRefusals.at(look.status);
  std::string reply = "HTTP/1.1 " + std::to_string(look.status) + " " + reason +
                      "\r\nConnection: close\r\nContent-Type: " + kPlainText + "\r\n" + kContentTypeOptions +
                      ": nosniff\r\nContent-Length: " + std::to_string(std::strlen(body)) + "\r\n\r\n" + body;
  // Read what was looked at, so that closing sends no reset over the answer.
  char drain[kMaxHeadBytes];
  while (recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
  }
  send(fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  logAccess(waiting.place->peer, look.method, look.target, static_cast<int>(look.status), waiting.accepted);
}

bool Server::watchForMore(Loop& loop, int fd, WaitingHead& waiting) {
  // Edge-triggered: only new bytes wake us, not those looked at.
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
  ev.data.fd = fd;
  waiting.watched = epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, fd, &ev) == 0;
  return waiting.watched;
}

void Server::lookAtHead(Loop& loop, int fd, WaitingHead& waiting) {
  char bytes[kMaxHeadBytes];
  ssize_t n = recv(fd, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) n = -2;
  HeadLook look;
  if (n > 0) look = zscore::lookAtHead(std::string_view(bytes, static_cast<std::size_t>(n)));
  bool incomplete = n == -2 || (n > 0 && look.state == HeadState::Incomplete);
  // The bytes looked at stay readable after a hang-up, which then goes
  // unseen: a head that can never end (its client left, or it was shut to
  // make room) would hold its socket until the time-out.
  if (incomplete && n > 0 && hungUp(fd)) incomplete = false;
  if (incomplete && waiting.watched) return;  // new bytes wake us
  if (incomplete && watchForMore(loop, fd, waiting))
    return lookAtHead(loop, fd, waiting);  // for bytes that came meanwhile
  WaitingHead done = waiting;
  stopWatching(loop, fd);
  if (n > 0 && look.state == HeadState::Complete) {
    admission_.headArrived(done.place);
    handingOver = done.place;
    connectionStarted = false;
    // It closes the socket itself when it refuses it.
    MHD_add_connection(loop.daemon, fd, reinterpret_cast<sockaddr*>(&done.addr), done.addrLen);
    handingOver = nullptr;
    if (!connectionStarted) admission_.release(done.place);
    return;
  }
  // Closed, shut to make room, failed, or bad.
  if (n > 0 && look.state == HeadState::Refused) refuseHead(fd, done, look);
  admission_.release(done.place);
  close(fd);
}

// A head must arrive whole within the time-out, however it trickles in.
void Server::dropExpiredHeads(Loop& loop) {
  auto now = Clock::now();
  if (now < loop.nextExpiry) return;
  loop.nextExpiry = now + std::chrono::milliseconds(250);
  auto limit = std::chrono::seconds(opt_.timeoutSeconds);
  std::vector<int> expired;
  for (auto& [fd, waiting] : loop.waiting)
    if (now - waiting.accepted >= limit) expired.push_back(fd);
  for (int fd : expired) {
    Admission::Place* place = loop.waiting[fd].place;
    stopWatching(loop, fd);
    admission_.release(place);
    close(fd);
  }
}

void Server::runLoop(Loop& loop) {
  epoll_event events[64];
  while (!loopsStop_.load()) {
    MHD_UNSIGNED_LONG_LONG timeout = 0;
    // Waiting heads, connection timeouts and a paused accept are looked
    // at this often.
    int waitMs = loop.acceptPausedUntil ? static_cast<int>(kAcceptPause.count()) : 250;
    if (MHD_get_timeout(loop.daemon, &timeout) == MHD_YES)
      waitMs = static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(timeout, waitMs));
    int n = epoll_wait(loop.epollFd, events, 64, waitMs);
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      eventfd_t ignored;
      if (fd == listenFd_)
        acceptSome(loop);
      else if (fd == loop.wakeFd)
        eventfd_read(loop.wakeFd, &ignored);
      else if (auto it = loop.waiting.find(fd); it != loop.waiting.end())
        lookAtHead(loop, fd, it->second);
    }
    dropExpiredHeads(loop);
    resumeAcceptingWhenDue(loop);
    MHD_run(loop.daemon);
  }
  for (auto& [fd, waiting] : loop.waiting) {
    admission_.release(waiting.place);
    close(fd);
  }
  loop.waiting.clear();
}

void Server::shutdown() {
  // No new connections; those open are still served. The socket is closed
  // once the loops are done with it.
  listening_ = false;
  for (auto& loop : loops_)
    if (loop->epollFd >= 0) epoll_ctl(loop->epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
  if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueCv_.notify_all();
  if (writer_.joinable()) writer_.join();
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStop_ = true;
  }
  checkpointCv_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
  // Give resumed connections a moment to send their answers.
  for (int i = 0; i < 200 && unanswered_.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  loopsStop_ = true;
  for (auto& loop : loops_) {
    if (loop->wakeFd >= 0) eventfd_write(loop->wakeFd, 1);
    if (loop->thread.joinable()) loop->thread.join();
    if (loop->daemon) MHD_stop_daemon(loop->daemon);
    if (loop->epollFd >= 0) close(loop->epollFd);
    if (loop->wakeFd >= 0) close(loop->wakeFd);
  }
  loops_.clear();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  for (auto& replies : cache_) replies.destroy();
  cache_.clear();
  for (auto& [code, r] : errors_) MHD_destroy_response(r);
  errors_.clear();
  if (log_ && log_ != stderr) std::fclose(log_);
  log_ = nullptr;
}

void Server::checkpointLoop() {
  for (;;) {
    {
      std::unique_lock lock(checkpointMutex_);
      checkpointCv_.wait(lock, [&] { return checkpointDue_ || checkpointStop_; });
      if (checkpointStop_) return;
      checkpointDue_ = false;
    }
    std::string error;
    std::lock_guard running(checkpointRunning_);
    if (!checkpointStore_.checkpoint(error))
      std::fprintf(stderr, "zentara-scored: checkpoint failed: %s\n", error.c_str());
  }
}

// Waits for submissions and takes the next group to commit. Those answered
// by the last commit tend to come straight back; started without them, they
// would wait out a whole commit, so it waits up to one commit's time, counted
// from the end of that commit, for them to ride along. This holds whether or
// not others queued meanwhile: with few clients the queue is often empty when
// a commit ends, and committing the first to return alone splits the clients
// into small groups that each pay a full commit. A lone submission arriving
// after that window is committed at once.
bool Server::takeGroup(std::vector<Pending>& batch, GroupPacing& pace) {
  std::unique_lock lock(queueMutex_);
  bool gather = pace.lastGroup > 0 && Clock::now() < pace.gatherUntil;
  if (gather && pace.skipGathers > 0) {
    --pace.skipGathers;
    gather = false;
  }
  std::size_t had = queue_.size();
  if (gather) {
    std::size_t want = std::min(had + pace.lastGroup, opt_.maxBatch);
    wakeAt_ = want;
    queueCv_.wait_until(lock, pace.gatherUntil, [&] { return queue_.size() >= want || stopping_; });
    // When a quarter or more do not make it in time (many clients, so
    // answering them takes longer than a commit, or a busy machine),
    // waiting only idles the disk: stop trying for a while.
    if ((queue_.size() - had) * 4 < pace.lastGroup * 3) pace.skipGathers = kGatherBackoff;
  }
  wakeAt_ = 1;
  queueCv_.wait(lock, [&] { return !queue_.empty() || stopping_; });
  if (queue_.empty()) {
    accepting_ = false;
    return false;
  }
  wakeAt_ = SIZE_MAX;  // busy: it looks at the queue again when done
  batch.clear();
  while (!queue_.empty() && batch.size() < opt_.maxBatch) {
    batch.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  return true;
}

void Server::writerLoop() {
  std::vector<Pending> batch;
  std::vector<Submission> rows;
  std::vector<std::int64_t> ids;
  std::vector<std::vector<Ranked>> added(tableNames().size());
  std::vector<int> wakeFds;
  GroupPacing pace;
  auto commitTime = std::chrono::microseconds(0);  // recent average
  while (takeGroup(batch, pace)) {
    rows.clear();
    for (auto& p : batch) rows.push_back(p.submission);
    std::string error;
    auto t0 = Clock::now();
    bool ok = store_.insertBatch(rows, ids, error);
    if (store_.full() || logFarBehind_) {
      // SQLite refuses a second checkpoint at once rather than wait for
      // the checkpointer's.
      std::lock_guard running(checkpointRunning_);
      std::string ignored;
      // A full disk: move the log into the database and give its space
      // back, which works as soon as there is room again; then once more.
      if (store_.full() && store_.emptyLog(ignored)) ok = store_.insertBatch(rows, ids, error);
      if (logFarBehind_) store_.catchUp(ignored);
      logFarBehind_ = false;
    }
    auto t1 = Clock::now();
    commitTime = (commitTime * 7 + std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0)) / 8;
    if (ok) {
      for (auto& a : added) a.clear();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        auto t = static_cast<std::size_t>(tableIndex(rows[i].table));
        added[t].push_back(Ranked{Entry{rows[i].name, rows[i].score}, ids[i]});
      }
      for (std::size_t t = 0; t < added.size(); ++t) {
        if (added[t].empty()) continue;
        mergeRanked(best_[t], added[t], kTableRows);
        publishTable(t);
      }
    } else {
      std::fprintf(stderr, "zentara-scored: storing %zu submission(s) failed: %s\n", rows.size(), error.c_str());
    }
    pace.lastGroup = batch.size();
    pace.gatherUntil = t1 + std::min(commitTime, kMaxGather);
    // Daemons driven by our own loops learn of resumed connections only
    // when their loop runs: wake each loop concerned once. (A resumed
    // connection may be answered and gone at once: nothing of it is
    // touched after its resume.)
    wakeFds.clear();
    for (auto& p : batch) {
      wakeFds.push_back(p.ctx->loopWakeFd);
      p.ctx->result.store(ok ? 200 : 503);
      MHD_resume_connection(p.conn);
    }
    std::sort(wakeFds.begin(), wakeFds.end());
    wakeFds.erase(std::unique(wakeFds.begin(), wakeFds.end()), wakeFds.end());
    for (int fd : wakeFds) eventfd_write(fd, 1);
  }
}

void* Server::onUri(void*, const char* uri, MHD_Connection* con) {
  auto* info = MHD_get_connection_info(con, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  auto* ctx = info ? static_cast<ConnCtx*>(info->socket_context) : nullptr;
  if (!ctx) return nullptr;
  ctx->rawUri = uri ? uri : "";
  ctx->method.clear();
  ctx->requester.clear();
  ctx->phase = Phase::Fresh;
  ctx->result.store(0);
  ctx->status = 0;
  ctx->suspended = false;
  ctx->start = Clock::now();
  return ctx;
}

void Server::onConnection(void* cls, MHD_Connection* con, void** socketContext, MHD_ConnectionNotificationCode code) {
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    connectionStarted = true;
    auto* ctx = new ConnCtx;
    ctx->place = handingOver;
    auto* info = MHD_get_connection_info(con, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    ctx->client = peerText(info ? info->client_addr : nullptr);
    auto* self = static_cast<Server*>(cls);
    ctx->viaTrustedProxy = self->isTrustedProxy(ctx->client);
    auto* daemon = MHD_get_connection_info(con, MHD_CONNECTION_INFO_DAEMON);
    for (auto& loop : self->loops_)
      if (daemon && daemon->daemon == loop->daemon) ctx->loopWakeFd = loop->wakeFd;
    *socketContext = ctx;
  } else {
    auto* ctx = static_cast<ConnCtx*>(*socketContext);
    if (!ctx) return;
    if (ctx->place) static_cast<Server*>(cls)->admission_.release(ctx->place);
    delete ctx;
    *socketContext = nullptr;
  }
}

MHD_Result Server::onRequest(void* cls, MHD_Connection* con, const char*, const char* method, const char*, const char*,
                             size_t* uploadSize, void** conCls) {
  auto* self = static_cast<Server*>(cls);
  auto* ctx = static_cast<ConnCtx*>(*conCls);
  if (!ctx) return MHD_NO;
  if (*uploadSize != 0) {
    // Bodies are refused on the first call; anything after that is dropped.
    *uploadSize = 0;
    return MHD_YES;
  }
  return self->handle(con, ctx, method);
}

MHD_Result Server::reply(MHD_Connection* con, ConnCtx* ctx, unsigned status) {
  ctx->status = static_cast<int>(status);
  ctx->phase = Phase::Done;
  return MHD_queue_response(con, status, errors_.at(status));
}

MHD_Result Server::serveTable(MHD_Connection* con, ConnCtx* ctx, const std::string& table, TableReply kind) {
  ctx->phase = Phase::Done;
  const char* ifNoneMatch = kind == TableReply::Fetch
                                ? MHD_lookup_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH)
                                : nullptr;
  std::lock_guard lock(cacheMutex_);
  const TableReplies& replies = cache_[static_cast<std::size_t>(tableIndex(table))];
  if (ifNoneMatch && noneMatchHits(ifNoneMatch, replies.tag)) {
    ctx->status = MHD_HTTP_NOT_MODIFIED;
    return MHD_queue_response(con, MHD_HTTP_NOT_MODIFIED, replies.notModified);
  }
  ctx->status = MHD_HTTP_OK;
  return MHD_queue_response(con, MHD_HTTP_OK, kind == TableReply::Fetch ? replies.fetch : replies.submission);
}

MHD_Result Server::handle(MHD_Connection* con, ConnCtx* ctx, const char* method) {
  if (ctx->phase == Phase::Waiting) {
    int result = ctx->result.load();
    if (result != 200) return reply(con, ctx, 503);
    auto req = routeRequest(ctx->rawUri);
    return serveTable(con, ctx, req.table, TableReply::Submission);
  }
  if (ctx->phase == Phase::Done) return MHD_YES;  // body bytes after our reply

  ctx->method = method ? method : "";
  ctx->requester = ctx->client;
  if (ctx->viaTrustedProxy) {
    // The proxy names the player; it is trusted to keep connections
    // that it sends whole requests on.
    const char* named = MHD_lookup_connection_value(con, MHD_HEADER_KIND, "X-Real-IP");
    if (auto address = named ? canonicalAddress(named) : std::nullopt) ctx->requester = *address;
  } else {
    // One request per connection: a second head would arrive straight at
    // the library, past the deadline for a whole head.
    MHD_set_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONNECTION, "close");
  }
  if (ctx->method != MHD_HTTP_METHOD_GET) return reply(con, ctx, 405);
  const char* length = MHD_lookup_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  const char* chunked = MHD_lookup_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
  if (chunked || (length && std::strcmp(length, "0") != 0)) return reply(con, ctx, 413);

  auto req = routeRequest(ctx->rawUri);
  switch (req.route) {
    case Route::NotFound:
      if (MHD_Result queued; web_.answer(con, ctx->rawUri, queued)) {
        ctx->status = 200;
        ctx->phase = Phase::Done;
        return queued;
      }
      return reply(con, ctx, 404);
    case Route::BadQuery:
      return reply(con, ctx, 400);
    case Route::Fetch:
      return serveTable(con, ctx, req.table, TableReply::Fetch);
    case Route::Submit:
      break;
  }
  Submission sub;
  Verdict verdict;
  {
    std::lock_guard lock(gateMutex_);
    verdict = gate_.check(ctx->requester, req, password_, opt_.range, Clock::now(), sub);
  }
  switch (verdict) {
    case Verdict::TooMany:
      return reply(con, ctx, 429);
    case Verdict::Forbidden:
      return reply(con, ctx, 403);
    case Verdict::BadRequest:
    case Verdict::OutOfRange:
      return reply(con, ctx, 400);
    case Verdict::Accept:
      break;
  }
  bool wake;
  {
    std::lock_guard lock(queueMutex_);
    if (!accepting_ || stopping_) return reply(con, ctx, 503);
    ctx->phase = Phase::Waiting;
    ctx->suspended = true;
    ++unanswered_;
    MHD_suspend_connection(con);
    queue_.push_back(Pending{std::move(sub), ctx, con});
    wake = queue_.size() >= wakeAt_;
  }
  if (wake) queueCv_.notify_one();
  return MHD_YES;
}

void Server::logAccess(const std::string& client, std::string_view method, std::string_view target, int status,
                       Clock::time_point start) {
  if (!log_) return;
  auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::string request = describeRequest(method, target);
  std::lock_guard lock(logMutex_);
  std::fprintf(log_, "%s %s %s %d %.1fms\n", when, client.c_str(), request.c_str(), status, ms);
  std::fflush(log_);
}

void Server::onCompleted(void* cls, MHD_Connection*, void** conCls, MHD_RequestTerminationCode) {
  auto* self = static_cast<Server*>(cls);
  auto* ctx = static_cast<ConnCtx*>(*conCls);
  if (ctx) {
    if (ctx->suspended) {
      ctx->suspended = false;
      --self->unanswered_;
    }
    self->logAccess(ctx->requester.empty() ? ctx->client : ctx->requester, ctx->method, ctx->rawUri, ctx->status,
                    ctx->start);
    ctx->rawUri.clear();
    ctx->rawUri.shrink_to_fit();
  }
}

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
