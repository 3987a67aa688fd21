// The client's HTTP reply reading, over a real loopback connection: a server thread answers each
// request with the fuzz input (in chunks whose size the first byte picks) and closes. The table
// read must be the last body line of exactly those bytes, cut at "<br>"; or, when the exchange
// outlasted the client's time limit (a stalled machine), no table at all, never a part of one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "scores/ScoreProtocol.h"
#include "scores/ScoreTable.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "score reply fuzz: %s\n", what);
    std::abort();
  }
}

// Serves one prepared reply per connection.
class ReplyServer {
 public:
  ReplyServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    check(bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0, "bind");
    check(listen(listener_, 16) == 0, "listen");
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    std::thread([this] { serve(); }).detach();
  }
  uint16_t port() const { return port_; }
  void prepare(std::string reply, size_t chunk) {
    std::lock_guard lock(m_);
    reply_ = std::move(reply);
    chunk_ = chunk;
  }

 private:
  void serve() {
    for (;;) {
      int c = accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      int one = 1;
      setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      // Read the request to its empty line first, so closing never resets the connection.
      std::string req;
      char buf[4096];
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
      std::string reply;
      size_t chunk;
      {
        std::lock_guard lock(m_);
        reply = reply_;
        chunk = chunk_;
      }
      for (size_t at = 0; at < reply.size(); at += chunk) {
        size_t n = std::min(chunk, reply.size() - at);
        // A client that gave up has closed its end: that must end this reply, not the process.
        if (send(c, reply.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) break;
      }
      shutdown(c, SHUT_WR);
      while (read(c, buf, sizeof buf) > 0) {
      }
      close(c);
    }
  }
  int listener_ = -1;
  uint16_t port_ = 0;
  std::mutex m_;
  std::string reply_;
  size_t chunk_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ReplyServer server;
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 64;
  std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
  server.prepare(reply, chunk);

  zen::OnlineScores scores;
  scores.config.scoreServerHost = "127.0.0.1:" + std::to_string(server.port());
  scores.config.endpoint = zen::net::Endpoint{"127.0.0.1", server.port()};
  const auto start = std::chrono::steady_clock::now();
  zen::fetchScoreTable(scores, zen::scoreTablePath("ZTarcade7"));
  const bool outlasted = std::chrono::steady_clock::now() - start >= scores.limits.totalTimeout;

  zen::Tokenizer& t = *scores.scoreTokenizer;
  // Only a 200 within the size cap is a table; anything else holds what an unreachable server leaves.
  const bool table = zen::replyStatus(reply) == 200 && reply.size() <= zen::kMaxScoreReplyBytes;
  const bool whole = t.source == (table ? zen::lastBodyLine(reply) : std::string());
  check(whole || (outlasted && t.source.empty()), "table text is not the reply's last body line");
  std::string joined;
  for (size_t i = 0; i < t.tokens.size(); ++i) joined += (i ? "<br>" : "") + t.tokens[i];
  check(joined == t.source, "entries do not rebuild the table text");
  return 0;
}
