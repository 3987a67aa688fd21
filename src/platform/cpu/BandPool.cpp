/*
 * Runs a per-band function on a fixed set of worker threads plus the caller, handing out band
 * numbers from an atomic counter. start() publishes the work under the mutex and bumps generation_
 * to wake the workers. finish() has the caller drain the remaining bands and then waits until
 * every band is counted and no worker still uses work_ before dropping it.
 */
#include "platform/cpu/BandPool.h"

namespace zen {

BandPool::BandPool(int threads) {
  // With threads of 1 or less, no worker is created and finish() runs every band on the caller.
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BandPool::start(int bands, std::function<void(int)> work) {
  finish();  // work started before comes first
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = std::move(work);
    bands_ = bands;
    finished_ = 0;
    unfinished_.store(bands, std::memory_order_relaxed);
    next_.store(0, std::memory_order_relaxed);
    ++generation_;
  }
  if (!workers_.empty()) wake_.notify_all();
}

void BandPool::finish() {
  if (!work_) return;
  drain(work_);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return finished_ == bands_ && busyWorkers_ == 0; });
  work_ = nullptr;
}

bool BandPool::busy() const { return unfinished_.load(std::memory_order_acquire) > 0; }

void BandPool::drain(const std::function<void(int)>& work) {
  for (;;) {
    const int band = next_.fetch_add(1, std::memory_order_relaxed);
    // next_ keeps rising past bands_ as late claimers arrive; any number at or beyond it means
    // nothing is left.
    if (band >= bands_) return;
    work(band);
    // The release pairs with the acquire load in busy().
    unfinished_.fetch_sub(1, std::memory_order_release);
    std::lock_guard<std::mutex> lock(mutex_);
    if (++finished_ == bands_) done_.notify_one();
  }
}

void BandPool::workerLoop() {
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    if (!work_) continue;                           // woke after that run was over
    const std::function<void(int)>* work = &work_;  // left alone until finish() sees us done
    ++busyWorkers_;
    lock.unlock();
    drain(*work);
    lock.lock();
    // finish() waits for this count to reach zero, so work_ is not reset while a worker still
    // calls through the pointer.
    if (--busyWorkers_ == 0) done_.notify_one();
  }
}

}  // namespace zen
