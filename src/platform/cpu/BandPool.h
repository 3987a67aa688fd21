#pragma once
// Threads that each draw one band of the canvas: run() hands band 0 to the calling thread and
// the others to workers, and returns when every band is done.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zen {

class BandPool {
 public:
  // bands - 1 worker threads.
  explicit BandPool(int bands);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int bands() const { return static_cast<int>(workers_.size()) + 1; }
  void run(const std::function<void(int band)>& work);

 private:
  void workerLoop(int band);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* work_ = nullptr;
  unsigned generation_ = 0;  // counts run() calls; a worker runs each once
  int unfinished_ = 0;
  bool stopping_ = false;
};

}  // namespace zen
