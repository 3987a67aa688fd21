/*
 * Appends one line per request to a file or standard error: open picks the destination, write
 * formats the time, client, described request, status and elapsed milliseconds, and close drops
 * the file.
 */
#include "AccessLog.h"

#include <ctime>

#include "ScoreRules.h"

namespace zscore {

bool AccessLog::open(const std::string& where, std::string& error) {
  if (where == "-") {
    file_ = stderr;
  } else if (where != "off" && where != "none") {
    file_ = std::fopen(where.c_str(), "a");
    if (!file_) {
      error = "cannot open access log " + where;
      return false;
    }
  }
  return true;
}

void AccessLog::close() {
  // Standard error is only forgotten, never closed.
  if (file_ && file_ != stderr) std::fclose(file_);
  file_ = nullptr;
}

void AccessLog::write(const std::string& client, std::string_view method, std::string_view target, int status,
                      Clock::time_point start) {
  if (!file_) return;
  auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &tm);
  // Built before locking, so the lock covers only the print and flush.
  std::string request = describeRequest(method, target);
  std::lock_guard lock(mutex_);
  std::fprintf(file_, "%s %s %s %d %.1fms\n", when, client.c_str(), request.c_str(), status, ms);
  std::fflush(file_);
}

}  // namespace zscore
