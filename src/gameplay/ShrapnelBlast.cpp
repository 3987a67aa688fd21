/*
 * Creates a burst of up to 99 shards at one point, with random facings and small speeds. Each
 * update moves the shards, adds the drift to their speeds, and reflects any shard reaching a
 * screen edge, while life falls from 2.0 to the 0.5 that ends the burst. draw uses life for both
 * the fade (alpha life/10) and the shrinking scale. scatterShards can replace the speeds with
 * faster random ones after Create.
 */
#include "gameplay/ShrapnelBlast.h"

#include <algorithm>

#include "core/GameContext.h"

namespace zen {

namespace {
constexpr float kLifeTolerance = 1e-3f;
}  // namespace

std::shared_ptr<shrapnelBlast> shrapnelBlast::Create(GameContext& ctx, float x, float y, int count, int r, int g, int b,
                                                     Img image) {
  auto s = std::make_shared<shrapnelBlast>();
  s->x = x;
  s->y = y;
  s->r = r;
  s->g = g;
  s->b = b;
  s->image = image;
  // The arrays hold 100 entries and count is clamped to 0..99, so the shard loops stay in bounds;
  // a negative count gives no shards.
  s->count = std::clamp(count, 0, kMaxShards);
  for (int i = 0; i < s->count; ++i) {
    s->shardX[i] = x;
    s->shardY[i] = y;
    s->shardAngle[i] = static_cast<float>(ctx.rng.intIn(0, 359));
    // Whole speeds from -2 to 2 per axis, so a shard can start at rest.
    s->shardVX[i] = static_cast<float>(ctx.rng.intIn(-2, 2)) * ctx.scaleX;
    s->shardVY[i] = static_cast<float>(ctx.rng.intIn(-2, 2)) * ctx.scaleY;
  }
  return s;
}

void shrapnelBlast::scatterShards(GameContext& ctx) {
  for (int i = 0; i < count; ++i) {
    shardVX[i] = ctx.rng.realIn(-5, 5) * ctx.scaleX;
    shardVY[i] = ctx.rng.realIn(-5, 5) * ctx.scaleY;
  }
}

int shrapnelBlast::update(GameContext& ctx) {
  const float w = static_cast<float>(ctx.screenWidth), h = static_cast<float>(ctx.screenHeight);
  for (int i = 0; i < count; ++i) {
    // The position moves with the speed from before this update's drift.
    shardX[i] += shardVX[i];
    shardY[i] += shardVY[i];
    shardVY[i] += driftY;
    shardVX[i] += driftX;
    // A shard that reaches an edge is put one pixel inside and its speed on that axis is reversed.
    if (shardX[i] <= 0) {
      shardX[i] = 1;
      shardVX[i] = -shardVX[i];
    }
    if (shardX[i] >= w) {
      shardX[i] = w - 1;
      shardVX[i] = -shardVX[i];
    }
    if (shardY[i] <= 0) {
      shardY[i] = 1;
      shardVY[i] = -shardVY[i];
    }
    if (shardY[i] >= h) {
      shardY[i] = h - 1;
      shardVY[i] = -shardVY[i];
    }
  }
  // From 2.0 to 0.5 is 1.5: 150 updates at 0.01 for stars, 75 at 0.02 for other images.
  life -= image == Img::Star ? 0.01f : 0.02f;
  // The tolerance absorbs float rounding, which would otherwise add one frame to 75 and 150.
  return life <= 0.5f + kLifeTolerance ? 1 : 0;
}

void shrapnelBlast::draw(GameContext& ctx) const {
  Graphics& gfx = ctx.gfx;
  // Alpha fades from 0.2 to 0.05 over the burst's life.
  gfx.setAlpha(life / 10);
  gfx.setBlend(kBlendAdditive);
  gfx.setColour(r, g, b);
  gfx.setScale(life * ctx.scaleX, life);  // the vertical factor is not scaled, as designed
  const ImageHandle img = ctx.image(image);
  for (int i = 0; i < count; ++i) {
    gfx.setRotation(shardAngle[i]);
    gfx.drawImage(img, shardX[i], shardY[i]);
  }
}

}  // namespace zen
