/*
 * Runs a burst of 700 particles flying out from the screen centre in random directions. restart
 * gives each particle a random colour, direction and starting radius between -500 and 0. As every
 * radius grows by 20 a frame, they appear at staggered times. frame moves and draws them,
 * re-aiming any that pass 400 scaled pixels while the run's warp frame is below 40, and retiring
 * them after that.
 */
#include "gameplay/WarpBurst.h"

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {

void WarpBurst::aim(GameContext& ctx, int i) {
  // A radius of -500 needs 25 frames to reach 0, and only positive radii are drawn, so that
  // particle first shows on its 26th frame.
  warpRadius[i] = static_cast<float>(ctx.rng.intIn(-500, 0));
  warpAngle[i] = static_cast<float>(ctx.rng.intIn(0, 359));
  dirX_[i] = cosDeg(warpAngle[i]);
  dirY_[i] = sinDeg(warpAngle[i]);
}

void WarpBurst::restart(GameContext& ctx) {
  for (int i = 0; i < kParticles; ++i) {
    warpAlive[i] = 1;
    aim(ctx, i);
    warpR[i] = ctx.rng.intIn(0, 255);
    warpG[i] = ctx.rng.intIn(0, 255);
    warpB[i] = ctx.rng.intIn(0, 255);
  }
  ctx.run.restartWarpFrame();
}

void WarpBurst::frame(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  const float cx = static_cast<float>(ctx.screenWidth / 2), cy = static_cast<float>(ctx.screenHeight / 2);
  // The limit is scaled by scaleX alone, on both axes.
  const float limit = 400 * ctx.scaleX;
  const ImageHandle blob = ctx.image(Img::Blob);
  for (int i = 0; i < kParticles; ++i) {
    if (warpAlive[i] != 1) continue;
    warpRadius[i] += 20;
    warpX[i] = cx + dirX_[i] * warpRadius[i];
    warpY[i] = cy + dirY_[i] * warpRadius[i];
    // A particle retired here is still drawn at its final position this frame.
    if (warpRadius[i] > limit) {
      if (ctx.run.warpFrame() < 40)
        aim(ctx, i);
      else
        warpAlive[i] = 0;
    }
    g.setColour(warpR[i], warpG[i], warpB[i]);
    g.setBlend(kBlendAdditive);
    g.setScale(1.5f * ctx.scaleX, 1.5f * ctx.scaleY);
    g.setAlpha(0.5f);
    if (warpRadius[i] > 0) g.drawImage(blob, warpX[i], warpY[i]);
  }
  g.resetDrawState();
}

}  // namespace zen
