#pragma once
// A one-way signal that stops network waits early: once cancelled, every poll that watches it
// wakes at once. Used to end requests when the program closes instead of waiting out time-outs.
#include <atomic>

namespace zen::net {

class Cancellation {
 public:
  Cancellation();
  ~Cancellation();
  Cancellation(const Cancellation&) = delete;
  Cancellation& operator=(const Cancellation&) = delete;

  void cancel();
  bool cancelled() const { return cancelled_.load(); }
  // Readable once cancelled (-1 if no pipe could be made: then only cancelled() tells).
  int fd() const { return readFd_; }

 private:
  std::atomic<bool> cancelled_{false};
  int readFd_ = -1, writeFd_ = -1;
};

}  // namespace zen::net
