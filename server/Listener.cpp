#include "Listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "PlainText.h"

namespace zscore {

namespace {

// Memory the library gives each connection: room for the longest head the
// server takes, with its most header lines, beside the longest reply head.
// At 8 KiB, heads of 7.6 to 8 KiB were closed unanswered (from 7.6 KiB for
// the front page, whose reply head is the longest; from 7.9 for a table).
constexpr std::size_t kConnectionMemory = 16384;

// Heads answered before the library sees them: reason phrase and body.
const std::map<unsigned, std::pair<const char*, const char*>> kHeadRefusals = {
    {400, {"Bad Request", "bad request"}},
    {414, {"URI Too Long", "request line too long"}},
    {431, {"Request Header Fields Too Large", "request head too large"}},
    {505, {"HTTP Version Not Supported", "HTTP version not supported"}},
};

constexpr auto kAcceptPause = std::chrono::milliseconds(100);

std::string peerText(const sockaddr* addr) {
  char text[INET6_ADDRSTRLEN] = "";
  if (addr && addr->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
  else if (addr && addr->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
  return text;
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

}  // namespace

Listener::Listener(const Options& options, RequestHandler& handler, AccessLog& log)
    : options_(options), handler_(handler), log_(log), admission_(options.maxConnections, options.perIpConnections) {}

bool Listener::open(std::string& error) {
  auto addr = parseListenAddress(options_.listen);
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
    error = "cannot listen on " + options_.listen + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Listener::startLoops(std::string& error) {
  unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO | MHD_USE_NO_LISTEN_SOCKET;
  if (family_ == AF_INET6) flags |= MHD_USE_IPv6;
  for (unsigned i = 0; i < options_.threads; ++i) {
    loops_.push_back(std::make_unique<Loop>());
    Loop& loop = *loops_.back();
    loop.listener = this;
    // The connection caps are the admission's, counted over all loops;
    // a daemon's own limit only needs to be no lower.
    loop.daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Listener::onRequest, this, MHD_OPTION_CONNECTION_LIMIT,
                                   options_.maxConnections, MHD_OPTION_CONNECTION_TIMEOUT, options_.timeoutSeconds,
                                   MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_URI_LOG_CALLBACK,
                                   &Listener::onUri, this, MHD_OPTION_NOTIFY_CONNECTION, &Listener::onConnection, &loop,
                                   MHD_OPTION_NOTIFY_COMPLETED, &Listener::onCompleted, this, MHD_OPTION_END);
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

void Listener::announce() const {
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
}

// Takes a few new connections, not all that wait: the others go to loops
// that are free. Those over a cap are closed at once.
void Listener::acceptSome(Loop& loop) {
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

void Listener::pauseAccepting(Loop& loop) {
  if (loop.acceptPausedUntil) return;
  epoll_ctl(loop.epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
  loop.acceptPausedUntil = Clock::now() + kAcceptPause;
}

void Listener::resumeAcceptingWhenDue(Loop& loop) {
  if (!loop.acceptPausedUntil || Clock::now() < *loop.acceptPausedUntil) return;
  loop.acceptPausedUntil.reset();
  if (!listening_.load()) return;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLEXCLUSIVE;
  ev.data.fd = listenFd_;
  epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
}

void Listener::stopWatching(Loop& loop, int fd) {
  auto it = loop.waiting.find(fd);
  if (it->second.watched) epoll_ctl(loop.epollFd, EPOLL_CTL_DEL, fd, nullptr);
  loop.waiting.erase(it);
}

void Listener::refuseHead(int fd, const WaitingHead& waiting, const HeadLook& look) {
  const auto& [reason, body] = kHeadRefusals.at(look.status);
  std::string reply = "HTTP/1.1 " + std::to_string(look.status) + " " + reason +
                      "\r\nConnection: close\r\nContent-Type: " + kPlainText + "\r\n" + kContentTypeOptions +
                      ": nosniff\r\nContent-Length: " + std::to_string(std::strlen(body)) + "\r\n\r\n" + body;
  // Read what was looked at, so that closing sends no reset over the answer.
  char drain[kMaxHeadBytes];
  while (recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
  }
  send(fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  log_.write(waiting.place->peer, look.method, look.target, static_cast<int>(look.status), waiting.accepted);
}

bool Listener::watchForMore(Loop& loop, int fd, WaitingHead& waiting) {
  // Edge-triggered: only new bytes wake us, not those looked at.
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
  ev.data.fd = fd;
  waiting.watched = epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, fd, &ev) == 0;
  return waiting.watched;
}

void Listener::lookAtHead(Loop& loop, int fd, WaitingHead& waiting) {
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
    loop.handingOver = done.place;
    // It closes the socket itself when it refuses it.
    MHD_add_connection(loop.daemon, fd, reinterpret_cast<sockaddr*>(&done.addr), done.addrLen);
    // Still here when the daemon never took the connection in.
    if (Admission::Place* refused = std::exchange(loop.handingOver, nullptr)) admission_.release(refused);
    return;
  }
  // Closed, shut to make room, failed, or bad.
  if (n > 0 && look.state == HeadState::Refused) refuseHead(fd, done, look);
  admission_.release(done.place);
  close(fd);
}

// A head must arrive whole within the time-out, however it trickles in.
void Listener::dropExpiredHeads(Loop& loop) {
  auto now = Clock::now();
  if (now < loop.nextExpiry) return;
  loop.nextExpiry = now + std::chrono::milliseconds(250);
  auto limit = std::chrono::seconds(options_.timeoutSeconds);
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

void Listener::runLoop(Loop& loop) {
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

void Listener::stopListening() {
  // The socket is closed once the loops are done with it.
  listening_ = false;
  for (auto& loop : loops_)
    if (loop->epollFd >= 0) epoll_ctl(loop->epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
  if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
}

void Listener::stop() {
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
}

void Listener::resume(const std::vector<Connection*>& connections) {
  std::vector<int> wakeFds;
  for (Connection* c : connections) {
    wakeFds.push_back(c->loopWakeFd);
    MHD_resume_connection(c->handle);
  }
  std::sort(wakeFds.begin(), wakeFds.end());
  wakeFds.erase(std::unique(wakeFds.begin(), wakeFds.end()), wakeFds.end());
  for (int fd : wakeFds) eventfd_write(fd, 1);
}

void* Listener::onUri(void*, const char* uri, MHD_Connection* con) {
  auto* info = MHD_get_connection_info(con, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  auto* connection = info ? static_cast<Connection*>(info->socket_context) : nullptr;
  if (!connection) return nullptr;
  connection->beginRequest(uri);
  return connection;
}

void Listener::onConnection(void* cls, MHD_Connection* con, void** socketContext, MHD_ConnectionNotificationCode code) {
  auto* loop = static_cast<Loop*>(cls);
  Listener& self = *loop->listener;
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* connection = new Connection;
    connection->handle = con;
    connection->place = std::exchange(loop->handingOver, nullptr);
    auto* info = MHD_get_connection_info(con, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    connection->client = peerText(info ? info->client_addr : nullptr);
    connection->viaTrustedProxy = self.isTrustedProxy(connection->client);
    connection->loopWakeFd = loop->wakeFd;
    *socketContext = connection;
  } else {
    auto* connection = static_cast<Connection*>(*socketContext);
    if (!connection) return;
    if (connection->place) self.admission_.release(connection->place);
    delete connection;
    *socketContext = nullptr;
  }
}

MHD_Result Listener::onRequest(void* cls, MHD_Connection* con, const char*, const char* method, const char*,
                               const char*, size_t* uploadSize, void** conCls) {
  auto* connection = static_cast<Connection*>(*conCls);
  if (!connection) return MHD_NO;
  if (*uploadSize != 0) {
    // Bodies are refused on the first call; anything after that is dropped.
    *uploadSize = 0;
    return MHD_YES;
  }
  return static_cast<Listener*>(cls)->handler_.request(con, *connection, method);
}

void Listener::onCompleted(void* cls, MHD_Connection*, void** conCls, MHD_RequestTerminationCode) {
  if (auto* connection = static_cast<Connection*>(*conCls))
    static_cast<Listener*>(cls)->handler_.completed(*connection);
}

}  // namespace zscore
