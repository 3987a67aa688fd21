/*
 * Counts drawn frames and, once more than 1000 ms have passed since the sample began, shows that
 * count and starts a new sample; a clock that has not moved forward ends no sample.
 */
#include "gameplay/FpsCounter.h"

#include <string>

#include "core/GameContext.h"

namespace zen {

void FpsCounter::start(GameContext& ctx) {
  fpsFrames = 0;
  fpsShown = 0;
  fpsSampleStart = ctx.backend.millis();
}

void FpsCounter::drawFrameRate(GameContext& ctx) {
  ++fpsFrames;
  const uint64_t now = ctx.backend.millis();
  if (now > fpsSampleStart && now - fpsSampleStart > 1000) {
    fpsShown = fpsFrames;
    fpsFrames = 0;
    fpsSampleStart = now;
  }
  Graphics& g = ctx.gfx;
  g.setScale(ctx.scaleX / 2, ctx.scaleY / 2);
  g.drawText(std::to_string(fpsShown), 10, 460 * ctx.scaleY);
  g.resetDrawState();
}

}  // namespace zen
