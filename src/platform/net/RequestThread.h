#pragma once
// Network requests off the frame thread: jobs run one after another, in the order given, on one
// background thread; the frame loop hands them in and collects their results without waiting.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/Cancellation.h"

namespace zen::net {

template <typename Result>
class RequestThread {
 public:
  // A job does its network work within its limits, passing the cancellation on to them.
  using Job = std::function<Result(const Cancellation&)>;

  RequestThread() = default;
  ~RequestThread() { stop(); }
  RequestThread(const RequestThread&) = delete;
  RequestThread& operator=(const RequestThread&) = delete;

  // Queues a job; the thread starts with the first one. After stop() the job runs here and now,
  // already cancelled, so it returns at once and its result is still collected.
  void post(Job job) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
      lock.unlock();
      Result r = job(cancel_);
      lock.lock();
      finished_.push_back(std::move(r));
      return;
    }
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
    wake_.notify_one();
  }

  // The results of the jobs finished since the last call, in order.
  std::vector<Result> collect() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

  // True while a job waits or runs.
  bool busy() const {
    std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
  }

  // Cancels the running job and every waiting one (they still run, each ending at its first
  // wait), then joins the thread: bounded by a moment, never by a network time-out.
  void stop() {
    cancel_.cancel();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void serve() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
      }
      Result r = job(cancel_);
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(r));
      running_ = false;
    }
  }

  Cancellation cancel_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Result> finished_;
  bool running_ = false, stopping_ = false;
  std::thread thread_;
};

}  // namespace zen::net
