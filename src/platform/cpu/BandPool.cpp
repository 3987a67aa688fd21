#include "platform/cpu/BandPool.h"

namespace zen {

BandPool::BandPool(int bands) {
  for (int band = 1; band < bands; ++band) workers_.emplace_back([this, band] { workerLoop(band); });
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BandPool::run(const std::function<void(int)>& work) {
  if (workers_.empty()) {
    work(0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    unfinished_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();
  work(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return unfinished_ == 0; });
  work_ = nullptr;
}

void BandPool::workerLoop(int band) {
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    const std::function<void(int)>* work = work_;
    lock.unlock();
    (*work)(band);
    lock.lock();
    if (--unfinished_ == 0) done_.notify_one();
  }
}

}  // namespace zen
