/*
 * Builds an explosion as a ring of 36 points, 10 degrees apart, that spreads out from its centre
 * ever faster. Each update adds 0.53 × scaleX to the growth, adds the growth to the radius, and
 * places every point from a shared cosine and sine table. With scaleX 1 the radius reads 1.53
 * after the first update and 3.59 after the second. draw puts the additive Blob image at each
 * point at the scaled size, then resets the draw state.
 */
#include "gameplay/Explosion.h"

#include <cmath>

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {
namespace {

// The ring's angles never change (0, 10, ..., 350 degrees): their sines and cosines are constants.
struct RingTable {
  std::array<float, explosion::kRing> c{}, s{};
  RingTable() {
    for (int i = 0; i < explosion::kRing; ++i) {
      c[i] = cosDeg(10.0 * i);
      s[i] = sinDeg(10.0 * i);
    }
  }
};
const RingTable& ringTable() {
  // Built once, on first use, and shared by every explosion afterwards.
  static const RingTable table;
  return table;
}

}  // namespace

std::shared_ptr<explosion> explosion::Create(GameContext& ctx, float x, float y, float size, int r, int g, int b) {
  auto e = std::make_shared<explosion>();
  e->x = x;
  e->y = y;
  e->size = size * ctx.scaleX;
  e->r = r;
  e->g = g;
  e->b = b;
  e->growth = 1 * ctx.scaleX;
  for (int i = 0; i < kRing; ++i) e->ringAngle[i] = static_cast<float>(10 * i);
  return e;
}

int explosion::update(GameContext& ctx) {
  ++age;
  growth += 0.53f * ctx.scaleX;
  radius += growth;
  const RingTable& t = ringTable();
  for (int i = 0; i < kRing; ++i) {
    ringX[i] = x + t.c[i] * radius;
    ringY[i] = y + t.s[i] * radius;
  }
  return age > 50 ? 1 : 0;
}

void explosion::draw(GameContext& ctx) const {
  Graphics& gfx = ctx.gfx;
  gfx.setScale(size, size);
  gfx.setColour(r, g, b);
  gfx.setBlend(kBlendAdditive);
  const ImageHandle blob = ctx.image(Img::Blob);
  for (int i = 0; i < kRing; ++i) gfx.drawImage(blob, ringX[i], ringY[i]);
  gfx.resetDrawState();
}

}  // namespace zen
