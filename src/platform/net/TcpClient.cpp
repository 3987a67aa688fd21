/*
 * Implements bounded TCP exchanges on non-blocking sockets. open resolves the host (literal
 * addresses at once, names on a detached helper thread) and tries the resolved addresses in turn
 * until one connects within the connect limit. After that, writeAll and the readers share one
 * overall deadline through waitReady. Every wait goes through waitFor, which polls the socket
 * together with the cancellation's pipe, so either a cancel or the deadline ends it. Received
 * bytes pile up in buffer_, with pos_ marking how far they have been read; fill applies the byte
 * cap and records in state_ why the reply ended.
 */
#include "platform/net/TcpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zen::net {

namespace {

using Clock = TcpStream::Clock;

// Milliseconds left until t, clamped to 0..60000 so the value fits poll's int time-out; waitFor
// loops, so a longer wait is simply split into slices of a minute.
int msUntil(Clock::time_point t) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, 60'000));
}

bool isCancelled(const Cancellation* cancel) { return cancel && cancel->cancelled(); }

enum class Wait { Ready, TimedOut, Cancelled, Failed };

// Waits until `fd` is ready for `events`, the time is up or the cancellation fires.
Wait waitFor(int fd, short events, Clock::time_point until, const Cancellation* cancel) {
  const int cancelFd = cancel ? cancel->fd() : -1;
  for (;;) {
    if (isCancelled(cancel)) return Wait::Cancelled;
    pollfd p[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};  // a negative fd is skipped by poll
    int timeout = msUntil(until);
    // Without its pipe a cancellation is only seen by looking, so look often.
    if (cancel && cancelFd < 0) timeout = std::min(timeout, 20);
    int n = ::poll(p, 2, timeout);
    // A signal that interrupts poll is not a failure: poll again with a time-out worked out afresh
    // from the same deadline.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Wait::Failed;
    // Checked before the socket's events, so a cancel wins even when the socket became ready in
    // the same poll.
    if (isCancelled(cancel)) return Wait::Cancelled;
    if (n > 0 && p[0].revents != 0) return Wait::Ready;
    // Only the clock decides a time-out, so a poll that woke early (such as a 20 ms slice) goes
    // round again.
    if (Clock::now() >= until) return Wait::TimedOut;
  }
}

// One resolved socket address of either family; length tells connect how much of storage is valid.
struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// Literal addresses need no lookup.
bool literalAddress(const std::string& host, uint16_t port, Address& out) {
  sockaddr_in v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    std::memcpy(&out.storage, &v4, sizeof v4);
    out.length = sizeof v4;
    return true;
  }
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    std::memcpy(&out.storage, &v6, sizeof v6);
    out.length = sizeof v6;
    return true;
  }
  return false;
}

// getaddrinfo cannot be given a time limit, so it runs on a helper thread that is abandoned
// when it takes too long; it finishes (and frees its state) on its own later.
std::vector<Address> lookup(const std::string& host, uint16_t port, Clock::time_point until,
                            const Cancellation* cancel) {
  Address literal;
  if (literalAddress(host, port, literal)) return {literal};

  // Held by both this call and the helper through shared_ptr, so a lookup that was given up on
  // still writes into live memory after this function has returned.
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::vector<Address> result;
  };
  auto shared = std::make_shared<Shared>();
  try {
    // host and port are captured by copy, because the helper can outlive this call.
    std::thread([shared, host, port] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      // The service is numeric, so no service lookup is made; AI_ADDRCONFIG returns only address
      // families that this machine has configured.
      hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
      addrinfo* res = nullptr;
      std::vector<Address> found;
      std::string service = std::to_string(port);
      if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) == 0) {
        // At most eight addresses are kept, and entries larger than sockaddr_storage are skipped
        // rather than cut short.
        for (auto* ai = res; ai && found.size() < 8; ai = ai->ai_next) {
          if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
          Address a;
          std::memcpy(&a.storage, ai->ai_addr, ai->ai_addrlen);
          a.length = ai->ai_addrlen;
          found.push_back(a);
        }
        freeaddrinfo(res);
      }
      std::lock_guard lock(shared->m);
      shared->result = std::move(found);
      shared->done = true;
      shared->cv.notify_all();
    }).detach();
  } catch (...) {
    // If no thread can be started, std::thread throws; the lookup then gives no addresses and open
    // fails.
    return {};
  }
  std::unique_lock lock(shared->m);
  // In short slices, so that a cancellation is noticed within a moment.
  while (!shared->done && Clock::now() < until && !isCancelled(cancel))
    shared->cv.wait_until(lock, std::min(until, Clock::now() + std::chrono::milliseconds(20)));
  // The result is copied while the lock is held; when time ran out or a cancel came first it is
  // empty, and the helper's later write lands only in Shared.
  return shared->done ? shared->result : std::vector<Address>{};
}

// Non-blocking connect: an immediate success returns the socket, EINPROGRESS means waiting for it
// to become writable, and any failure, time-out or cancel closes it and gives -1.
int connectOne(const Address& a, Clock::time_point until, const Cancellation* cancel) {
  int fd = ::socket(a.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.storage), a.length) == 0) return fd;
  if (errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  if (waitFor(fd, POLLOUT, until, cancel) == Wait::Ready) {
    int err = 0;
    socklen_t len = sizeof err;
    // Becoming writable only means the attempt has finished; an SO_ERROR of 0 tells that it
    // succeeded.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

// Bracketed hosts take an optional ":port" after "]"; otherwise one colon splits host and port,
// and two or more mean a bare IPv6 address on the default port. E.g. "[::1]:8080" gives ::1 and
// 8080, "::1" gives ::1 and 80, and "host:" fails because an empty port is refused.
std::optional<Endpoint> parseEndpoint(std::string_view text) {
  Endpoint e;
  std::string_view portText;
  if (!text.empty() && text.front() == '[') {
    auto close = text.find(']');
    // close == 1 is "[]", an empty host.
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    e.host = std::string(text.substr(1, close - 1));
    auto rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      portText = rest.substr(1);
      if (portText.empty()) return std::nullopt;
    }
  } else {
    auto colon = text.find(':');
    if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
      e.host = std::string(text);  // a bare IPv6 address
    } else if (colon != std::string_view::npos) {
      e.host = std::string(text.substr(0, colon));
      portText = text.substr(colon + 1);
      if (portText.empty()) return std::nullopt;
    } else {
      e.host = std::string(text);
    }
  }
  if (e.host.empty()) return std::nullopt;
  // Spaces, control characters and characters that mark off URL parts are refused in a host.
  for (char c : e.host)
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '@' || c == '?' || c == '#') return std::nullopt;
  if (!portText.empty()) {
    // Five digits are enough for any port and keep the unsigned sum from overflowing; "65536"
    // passes this test and is refused by the range test below.
    if (portText.size() > 5) return std::nullopt;
    unsigned port = 0;
    for (char c : portText) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    e.port = static_cast<uint16_t>(port);
  }
  return e;
}

TcpStream::~TcpStream() { close(); }

// Members start at their defaults, so the close() inside the assignment sees fd_ = -1 and does
// nothing.
TcpStream::TcpStream(TcpStream&& o) noexcept { *this = std::move(o); }

// The source is left Unconnected with fd_ = -1, so its destructor does not close the socket that
// was moved out of it.
TcpStream& TcpStream::operator=(TcpStream&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    cancel_ = o.cancel_;
    state_ = o.state_;
    deadline_ = o.deadline_;
    maxBytes_ = o.maxBytes_;
    received_ = o.received_;
    buffer_ = std::move(o.buffer_);
    pos_ = o.pos_;
    o.fd_ = -1;
    o.state_ = State::Unconnected;
  }
  return *this;
}

// The overall deadline starts here, and connecting is bounded by the earlier of it and
// connectTimeout. E.g. with 2000 ms and 5000 ms, a connect that takes the full 2000 leaves 3000 ms
// for sending and reading.
bool TcpStream::open(const Endpoint& endpoint, const Limits& limits) {
  // Closes any earlier socket first, so reopening a stream does not leak it.
  close();
  auto start = Clock::now();
  deadline_ = start + limits.totalTimeout;
  auto connectUntil = std::min(deadline_, start + limits.connectTimeout);
  maxBytes_ = limits.maxReplyBytes;
  cancel_ = limits.cancel;
  received_ = 0;
  buffer_.clear();
  pos_ = 0;
  // Failed until an address connects; a cancel turns it into Cancelled below.
  state_ = State::Failed;
  for (const auto& a : lookup(endpoint.host, endpoint.port, connectUntil, cancel_)) {
    // No further address is tried once the connect time is spent or a cancel has come.
    if (Clock::now() >= connectUntil || isCancelled(cancel_)) break;
    fd_ = connectOne(a, connectUntil, cancel_);
    if (fd_ >= 0) {
      state_ = State::Open;
      return true;
    }
  }
  if (isCancelled(cancel_)) state_ = State::Cancelled;
  return false;
}

bool TcpStream::writeAll(std::string_view bytes) {
  if (fd_ < 0 || state_ != State::Open) return false;
  std::size_t off = 0;
  while (off < bytes.size()) {
    // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE; send returns an error instead, which
    // ends in Failed.
    auto n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n > 0) {
      off += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full send buffer waits for room within the deadline; waitReady sets TimedOut, Cancelled
      // or Failed when it gives up.
      if (waitReady(POLLOUT)) continue;
      return false;
    }
    state_ = State::Failed;
    return false;
  }
  return true;
}

bool TcpStream::fill() {
  if (fd_ < 0 || state_ != State::Open) return false;
  // Bytes already read are dropped only once they make up at least half the buffer, so the cost of
  // moving data stays in proportion to what is received.
  if (pos_ > 0 && pos_ >= buffer_.size() / 2) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  for (;;) {
    // One byte beyond the cap tells a reply that is too large from one that just fits.
    std::size_t room = std::min<std::size_t>(64 * 1024, maxBytes_ - received_ + 1);
    std::size_t old = buffer_.size();
    buffer_.resize(old + room);
    auto n = ::recv(fd_, buffer_.data() + old, room, 0);
    // Shrinks back to the bytes actually received, so buffer_ never holds unused room.
    buffer_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n > 0) {
      received_ += static_cast<std::size_t>(n);
      // E.g. with a cap of 100 and 101 bytes received, the extra byte is trimmed, received_ stays
      // at 100 and the state becomes TooLarge.
      if (received_ > maxBytes_) {
        buffer_.resize(buffer_.size() - (received_ - maxBytes_));
        received_ = maxBytes_;
        state_ = State::TooLarge;
        // What arrived within the cap may still be read; the reply counts as cut off.
        return buffer_.size() > pos_;
      }
      return true;
    }
    if (n == 0) {
      // recv returning 0 is the peer's orderly close, the one normal end.
      state_ = State::Closed;
      return false;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      state_ = State::Failed;
      return false;
    }
    // Nothing has arrived yet: wait for data within the deadline, then read again.
    if (!waitReady(POLLIN)) return false;
  }
}

bool TcpStream::waitReady(short events) {
  switch (waitFor(fd_, events, deadline_, cancel_)) {
    case Wait::Ready:
      return true;
    case Wait::TimedOut:
      state_ = State::TimedOut;
      break;
    case Wait::Cancelled:
      state_ = State::Cancelled;
      break;
    case Wait::Failed:
      state_ = State::Failed;
      break;
  }
  return false;
}

bool TcpStream::atEnd() {
  // A fill is needed only when every received byte has been read; a fill that brings bytes ends
  // the loop with false, and one that fails returns whether any bytes are still unread.
  while (pos_ >= buffer_.size()) {
    if (!fill()) return pos_ >= buffer_.size();
  }
  return false;
}

// Searches from pos_ for a line feed, reading more until one arrives or nothing more can come, and
// drops every carriage return, not only a trailing one. E.g. "ab\r\ncd" gives "ab" with pos_ at 4,
// and once the peer closes the next call gives "cd".
std::string TcpStream::readLine() {
  for (;;) {
    auto nl = buffer_.find('\n', pos_);
    if (nl != std::string::npos || !fill()) {
      auto end = nl == std::string::npos ? buffer_.size() : nl;
      std::string line;
      line.reserve(end - pos_);
      for (auto i = pos_; i < end; ++i)
        if (buffer_[i] != '\r') line.push_back(buffer_[i]);
      pos_ = nl == std::string::npos ? buffer_.size() : nl + 1;
      return line;
    }
  }
}

// Reads until fill reports the end; whether that end was normal is left in state().
std::string TcpStream::readRest() {
  while (fill()) {
  }
  // min keeps substr from throwing if pos_ ever lay past the end.
  std::string rest = buffer_.substr(std::min(pos_, buffer_.size()));
  pos_ = buffer_.size();
  return rest;
}

// Releases only the socket; state_ and the buffered bytes stay, so what was received can still be
// read.
void TcpStream::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

// Each flag is set only after its stage succeeds, so the caller can tell how far the exchange got;
// the stream closes its socket when it goes out of scope.
Exchange exchange(const Endpoint& endpoint, std::string_view request, const Limits& limits) {
  Exchange ex;
  TcpStream s;
  if (!s.open(endpoint, limits)) return ex;
  ex.connected = true;
  if (!s.writeAll(request)) return ex;
  ex.sent = true;
  ex.reply = s.readRest();
  ex.complete = s.endedNormally();
  return ex;
}

}  // namespace zen::net
