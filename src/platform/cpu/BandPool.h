#pragma once
// Threads that draw the bands of the canvas. run() splits the work into bands that the calling
// thread and the workers claim one at a time, so a worker the system is slow to wake costs
// nothing: the others take its share. It returns when every band is done.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zen {

class BandPool {
 public:
  // threads - 1 workers beside the calling thread.
  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // work(band) once for every band in [0, bands), on whichever thread claims it.
  void run(int bands, const std::function<void(int band)>& work);

 private:
  void workerLoop();
  // Claims and draws bands until none is left.
  void drain(const std::function<void(int)>& work);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* work_ = nullptr;  // the current run's, while it lasts
  unsigned generation_ = 0;                         // counts run() calls
  int bands_ = 0, finished_ = 0;
  int busyWorkers_ = 0;  // workers inside the current run
  std::atomic<int> next_{0};
  bool stopping_ = false;
};

}  // namespace zen
