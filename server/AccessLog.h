// The access log: one line per answered request, written by whichever event
// loop answered it. A line holds only the time, the client address, the
// method, the table (or `unknown`), the kind of request, the status and the
// time taken, never any text of the request line, which may carry the
// password. Its own lock keeps lines whole when loops answer together.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace zscore {

class AccessLog {
 public:
  using Clock = std::chrono::steady_clock;

  AccessLog() = default;
  ~AccessLog() { close(); }
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  // `where` is a file to append to, "-" for standard error, or "off" (or
  // "none") for no log. False, with the reason, when the file cannot be opened.
  bool open(const std::string& where, std::string& error);
  void close();

  // From any thread. `start` is when the request began.
  void write(const std::string& client, std::string_view method, std::string_view target, int status,
             Clock::time_point start);

 private:
  std::FILE* file_ = nullptr;
  std::mutex mutex_;  // one line at a time
};

}  // namespace zscore
