#pragma once
// Frames drawn during the last sample of a little over one second.
#include <cstdint>

namespace zen {

struct GameContext;

class FpsCounter {
 public:
  int fpsFrames = 0;
  int fpsShown = 0;
  uint64_t fpsSampleStart = 0;

  // Starts the first sample at the clock's current time (the program's start).
  void start(GameContext& ctx);
  // Counts this frame and draws the figure in the bottom-left corner; resets the draw state.
  void drawFrameRate(GameContext& ctx);
};

}  // namespace zen
