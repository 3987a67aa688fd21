#pragma once
// Puts the run's frame clocks where a test needs them, the way the game gets there: from 0,
// one frame at a time.
#include "core/RunState.h"

namespace zen::test {

inline void atWaveFrame(RunState& run, int frame) {
  run.restartWaveFrame();
  for (int i = 0; i < frame; ++i) run.advanceWaveFrame();
}

inline void atWarpFrame(RunState& run, int frame) {
  run.restartWarpFrame();
  for (int i = 0; i < frame; ++i) run.advanceWarpFrame();
}

}  // namespace zen::test
