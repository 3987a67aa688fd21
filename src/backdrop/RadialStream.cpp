/*
 * Runs the outward-flying specks: restart gives each speck a fixed direction and fresh distance,
 * speed and opacity, and each frame grows every distance, places and sizes the speck from it, and
 * draws it additively.
 */
#include "backdrop/RadialStream.h"

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {

void RadialStream::restart(GameContext& ctx) {
  for (int i = 0; i < kSpecks; ++i) {
    streamX[i] = static_cast<float>(ctx.screenWidth / 2);
    streamY[i] = static_cast<float>(ctx.screenHeight / 2);
    // The distance can start as low as -500, so a speck stays undrawn until its growing radius
    // turns positive.
    streamRadius[i] = static_cast<float>(ctx.rng.intIn(-500, ctx.screenWidth));
    streamAngle[i] = static_cast<float>(ctx.rng.intIn(0, 359));
    streamSpeed[i] = ctx.rng.realIn(0.3, 2.5);
    streamAlpha[i] = ctx.rng.realIn(0.5, 0.9);
    dirX_[i] = cosDeg(streamAngle[i]);
    dirY_[i] = sinDeg(streamAngle[i]);
  }
}

void RadialStream::frame(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  g.resetDrawState();
  const float cx = static_cast<float>(ctx.screenWidth / 2), cy = static_cast<float>(ctx.screenHeight / 2);
  const float width = static_cast<float>(ctx.screenWidth);
  const ImageHandle blob = ctx.image(Img::Blob);
  for (int i = 0; i < kSpecks; ++i) {
    streamRadius[i] += streamSpeed[i] * ctx.scaleX;
    streamX[i] = dirX_[i] * streamRadius[i] + cx;
    streamY[i] = dirY_[i] * streamRadius[i] + cy;
    // The size grows with distance: at radius 600 the blob draws at scale 0.2.
    streamScale[i] = streamRadius[i] / 3000;
    if (streamRadius[i] > width) streamRadius[i] = 0;  // gone past the screen width: back to the centre
    if (streamRadius[i] > 0) {
      g.setAlpha(streamAlpha[i]);
      g.setScale(streamScale[i], streamScale[i]);
      g.setBlend(kBlendAdditive);
      g.drawImage(blob, streamX[i], streamY[i]);
    }
  }
  g.resetDrawState();
}

}  // namespace zen
