#pragma once
// The 60 Hz frame slots, on any clock that counts ticks.
#include <cstdint>

namespace zen {

class FramePacer {
 public:
  FramePacer(uint64_t ticksPerSecond, int framesPerSecond = 60)
      : period_(static_cast<double>(ticksPerSecond) / framesPerSecond) {}
  // The tick the frame that asks at `now` should wait for (now itself when it is due already),
  // and the next slot is booked one period later. A frame more than one period late resyncs
  // instead of letting the following frames run unpaced to catch up.
  uint64_t nextSlot(uint64_t now) {
    double t = static_cast<double>(now);
    if (!started_ || t > deadline_ + period_) {
      started_ = true;
      deadline_ = t;
    }
    double slot = deadline_;
    deadline_ += period_;
    return slot > t ? static_cast<uint64_t>(slot) : now;
  }
  double period() const { return period_; }

 private:
  double period_;
  double deadline_ = 0;
  bool started_ = false;
};

}  // namespace zen
