#include "platform/cpu/BandPool.h"

namespace zen {

BandPool::BandPool(int threads) {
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

void BandPool::run(int bands, const std::function<void(int)>& work) {
  if (workers_.empty()) {
    for (int band = 0; band < bands; ++band) work(band);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    bands_ = bands;
    finished_ = 0;
    next_.store(0, std::memory_order_relaxed);
    ++generation_;
  }
  wake_.notify_all();
  drain(work);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return finished_ == bands_ && busyWorkers_ == 0; });
  work_ = nullptr;
}

void BandPool::drain(const std::function<void(int)>& work) {
  for (;;) {
    const int band = next_.fetch_add(1, std::memory_order_relaxed);
    if (band >= bands_) return;
    work(band);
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
    if (!work_) continue;  // woke after that run was over
    const std::function<void(int)>* work = work_;
    ++busyWorkers_;
    lock.unlock();
    drain(*work);
    lock.lock();
    if (--busyWorkers_ == 0) done_.notify_one();
  }
}

}  // namespace zen
