/*
 * Moves, ages and draws a pickup. It drifts at a fixed whole-number speed and bounces off a margin
 * 5 pixels inside the screen. update says when it has expired, and touchesRect reports its kind on
 * contact.
 */
#include "gameplay/Bonus.h"

#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/EnemyKinds.h"

namespace zen {
namespace {

constexpr float kEdge = 5;

struct Core {
  int kind;
  Img image;
  kinds::Tint tint;
};
constexpr Core kCores[] = {
    {BonusKind::Score, Img::YellowSpark, {}},
    {BonusKind::TripleShots, Img::BlueSpark, {}},
    {BonusKind::ExtraLife, Img::RedSpark, {}},
    {BonusKind::Invincibility, Img::YellowSpark, {0, 255, 0}},
};

// A whole-number velocity within the scaled limit; never 0, so a pickup keeps moving on both axes.
float driftComponent(GameContext& ctx, float scale) {
  // With scale 1 the limit is 3, so each axis gets one of -3..3 and a 0 becomes 1; scale 0.5
  // truncates 1.5 to a limit of 1.
  const int limit = static_cast<int>(3 * scale);
  const int v = ctx.rng.intIn(-limit, limit);
  return static_cast<float>(v == 0 ? 1 : v);
}

// Clamps the position into the band from kEdge to high and reverses the velocity, so after the
// call the pickup is inside the band.
void bounceAxis(float& pos, float& vel, float high) {
  if (pos < kEdge) {
    pos = kEdge;
    vel = -vel;
  }
  if (pos > high) {
    pos = high;
    vel = -vel;
  }
}

}  // namespace

std::shared_ptr<bonus> bonus::Create(GameContext& ctx, float x, float y, int kind) {
  auto b = std::make_shared<bonus>();
  b->x = x;
  b->y = y;
  b->kind = kind;
  b->vx = driftComponent(ctx, ctx.scaleX);
  b->vy = driftComponent(ctx, ctx.scaleY);
  b->life = 500;
  return b;
}

int bonus::touchesRect(GameContext& ctx, float rx, float ry, float rw, float rh) const {
  const kinds::ImageSize size = kinds::imageSize(ctx, Img::YellowSpark);
  // The contact box is a third of the yellow spark image in whole image pixels, whatever the kind,
  // centred on the pickup.
  const float w = static_cast<float>(size.w / 3) * ctx.scaleX;
  const float h = static_cast<float>(size.h / 3) * ctx.scaleY;
  return rectsOverlap(x - w / 2, y - h / 2, w, h, rx, ry, rw, rh) ? kind : 0;
}

int bonus::update(GameContext& ctx) {
  // Life falls before the test, so a fresh pickup moves 499 times and the 500th update reports
  // expiry.
  life -= 1;
  if (life <= 0) return 1;
  x += vx;
  y += vy;
  bounceAxis(x, vx, static_cast<float>(ctx.screenWidth) - kEdge);
  bounceAxis(y, vy, static_cast<float>(ctx.screenHeight) - kEdge);
  spin += 4;
  return 0;
}

void bonus::draw(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  const float sx = ctx.scaleX, sy = ctx.scaleY;
  g.resetDrawState();
  g.setBlend(kBlendAdditive);
  g.setScale(sx / 1.5f, sy / 1.5f);
  g.setAlpha(0.7f);
  ctx.drawImage(Img::Blob, x, y);

  // The core flickers: a fresh random turn every frame.
  g.setRotation(static_cast<float>(ctx.rng.intIn(0, 359)));
  g.setScale(sx / 2.5f, sy / 2.5f);
  g.setAlpha(1);
  // Only the entry matching kind draws a core; a kind with no entry shows just the glow and the
  // dots.
  for (const Core& c : kCores) {
    if (c.kind != kind) continue;
    g.setColour(c.tint.r, c.tint.g, c.tint.b);
    ctx.drawImage(c.image, x, y);
  }

  g.setScale(sx, sy);
  g.setAlpha(0.8f);
  g.setRotation(0);
  g.setColour(255, 255, 255);
  for (int i = 0; i < 4; ++i) {
    const float a = spin + 90.0f * static_cast<float>(i);
    g.fillOval(x - 5 * sx + 20 * sx * cosDeg(a), y - 5 * sy + 20 * sy * sinDeg(a), 5, 5);
  }
  g.resetDrawState();
}

}  // namespace zen
