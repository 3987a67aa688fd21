#pragma once
// Puts the run's frame clocks where a test needs them, the way the game gets there: from 0,
// one frame at a time; and its difficulty.
#include "core/RunState.h"

namespace zen::test {

inline void atWaveFrame(RunState& run, int frame) {
  run.restartWaveFrame();
  for (int i = 0; i < frame; ++i) run.advanceWaveFrame();
}

// The run played at difficulty d, as if it had begun so.
inline void atDifficulty(RunState& run, int d) { run.begin(run.mode(), d); }

inline void atWarpFrame(RunState& run, int frame) {
  run.restartWarpFrame();
  for (int i = 0; i < frame; ++i) run.advanceWarpFrame();
}

}  // namespace zen::test
