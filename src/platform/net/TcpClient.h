#pragma once
// A plain TCP client for short HTTP/1.0 exchanges with the score server. Every call is bounded:
// connecting (name lookup included) by its own time-out, the whole exchange by one deadline, and
// the reply by a byte cap. Failures give an empty result; nothing here throws or hangs.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Cancellation.h"

namespace zen::net {

struct Limits {
  std::chrono::milliseconds connectTimeout{2000};  // lookup and connect
  std::chrono::milliseconds totalTimeout{5000};    // connect, send and the whole reply
  std::size_t maxReplyBytes = 1 << 20;
  const Cancellation* cancel = nullptr;  // when set, ends every wait early once cancelled
};

// "host", "host:port", "[v6]:port" or "[v6]". Port defaults to 80.
struct Endpoint {
  std::string host;
  uint16_t port = 80;
};
std::optional<Endpoint> parseEndpoint(std::string_view text);

class TcpStream {
 public:
  enum class State { Unconnected, Open, Closed, TimedOut, TooLarge, Failed, Cancelled };
  using Clock = std::chrono::steady_clock;

  TcpStream() = default;
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;
  TcpStream(TcpStream&& other) noexcept;
  TcpStream& operator=(TcpStream&& other) noexcept;

  // Connects within limits.connectTimeout (and the overall deadline, which starts here).
  bool open(const Endpoint& endpoint, const Limits& limits = {});
  bool isOpen() const { return fd_ >= 0; }
  bool writeAll(std::string_view bytes);

  // True once no further line can come: the peer has closed and every received byte has been
  // read, or the deadline, the byte cap or an error has ended the reply. Waits (within the
  // deadline) until it knows.
  bool atEnd();
  // The next line, up to a line feed; carriage returns are dropped. At the end: what is left.
  std::string readLine();

  // Everything not yet read, up to the end of the reply (raw bytes).
  std::string readRest();

  // Why the reply ended (Closed is the normal end).
  State state() const { return state_; }
  // True when the reply ended by the peer closing, not by a limit or an error.
  bool endedNormally() const { return state_ == State::Closed; }
  void close();

 private:
  // Reads what is available, waiting up to the deadline. False when nothing more will come.
  bool fill();
  // Waits for `events` on the socket within the deadline; sets the state when it cannot.
  bool waitReady(short events);
  int fd_ = -1;
  const Cancellation* cancel_ = nullptr;
  State state_ = State::Unconnected;
  Clock::time_point deadline_{};
  std::size_t maxBytes_ = 0;
  std::size_t received_ = 0;
  std::string buffer_;
  std::size_t pos_ = 0;
};

// One exchange: connect, send the request, read the reply to its end.
struct Exchange {
  bool connected = false;
  bool sent = false;      // the whole request was handed to the network
  bool complete = false;  // the server closed after a reply within the limits
  std::string reply;      // raw bytes received, at most limits.maxReplyBytes
};
Exchange exchange(const Endpoint& endpoint, std::string_view request, const Limits& limits = {});

}  // namespace zen::net
