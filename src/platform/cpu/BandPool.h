#pragma once
// Threads that draw the bands of the canvas. run() splits the work into bands that the calling
// thread and the workers claim one at a time, so a worker the system is slow to wake costs
// nothing: the others take its share. It returns when every band is done.
// start() hands work to the workers alone while the caller goes on with something else;
// finish() then has the caller claim what is left and wait for the rest.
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
  void run(int bands, std::function<void(int band)> work) {
    start(bands, std::move(work));
    finish();
  }
  // Begins run() on the workers (with none, finish() does it all), after finishing what was
  // started before.
  void start(int bands, std::function<void(int band)> work);
  void finish();
  // Whether started work has bands not yet done. Cheap: no lock.
  bool busy() const;

 private:
  void workerLoop();
  // Claims and draws bands until none is left.
  void drain(const std::function<void(int)>& work);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::function<void(int)> work_;  // the current run's, while it lasts
  unsigned generation_ = 0;        // counts run() calls
  int bands_ = 0, finished_ = 0;
  int busyWorkers_ = 0;  // workers inside the current run
  std::atomic<int> next_{0};
  std::atomic<int> unfinished_{0};  // bands of the current run not yet done, read without the lock
  bool stopping_ = false;
};

}  // namespace zen
