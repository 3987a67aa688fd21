/*
 * Places a wandering figure at a random spot at least 10 pixels inside the screen and walks it 0.5
 * pixels a frame toward a random target. A new target is picked once the figure is within 2 pixels
 * of the current one on both axes. draw layers three images at the figure's position, and
 * touchesRect tests a box the size of its image, scaled to the screen and centred on it.
 */
#include "gameplay/Rescuable.h"

#include <algorithm>

#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/EnemyKinds.h"

namespace zen {
namespace {

constexpr int kMargin = 10;
constexpr float kWalkSpeed = 0.5f;
constexpr float kArrived = 2;

void newTarget(GameContext& ctx, rescuable& r) {
  r.targetX = static_cast<float>(ctx.rng.intIn(kMargin, ctx.screenWidth - kMargin));
  r.targetY = static_cast<float>(ctx.rng.intIn(kMargin, ctx.screenHeight - kMargin));
}

}  // namespace

std::shared_ptr<rescuable> rescuable::Create(GameContext& ctx) {
  auto r = std::make_shared<rescuable>();
  r->x = static_cast<float>(ctx.rng.intIn(kMargin, ctx.screenWidth - kMargin));
  r->y = static_cast<float>(ctx.rng.intIn(kMargin, ctx.screenHeight - kMargin));
  newTarget(ctx, *r);
  // Create stores the bearing without update's -90 offset. update recomputes walkAngle before
  // moving, so this value only shows if draw runs first.
  r->walkAngle = pointBearing(r->x, r->y, r->targetX, r->targetY);
  return r;
}

void rescuable::update(GameContext& ctx) {
  walkAngle = pointBearing(x, y, targetX, targetY) - 90;
  walkSpeed = kWalkSpeed;
  x += walkSpeed * cosDeg(walkAngle);
  y += walkSpeed * sinDeg(walkAngle);
  // Each step moves at most 0.5 on an axis and the arrival box is 4 wide, so the figure lands
  // inside the box rather than stepping over it.
  if (x >= targetX - kArrived && x <= targetX + kArrived && y >= targetY - kArrived && y <= targetY + kArrived)
    newTarget(ctx, *this);
}

void rescuable::draw(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  g.resetDrawState();
  // Half of the smaller scale keeps the figure's proportions.
  const float s = std::min(ctx.scaleX, ctx.scaleY) / 2;
  g.setScale(s, s);
  g.setRotation(walkAngle - 90);
  g.setBlend(kBlendAlpha);
  g.setAlpha(1);
  ctx.drawImage(Img::Rescuable, x, y);
  g.setBlend(kBlendAdditive);
  g.setAlpha(0.3f);
  ctx.drawImage(Img::Rescuable2, x, y);
  g.setColour(200, 200, 0);
  g.setAlpha(0.2f);
  ctx.drawImage(Img::Blob, x, y);
  g.resetDrawState();
}

int rescuable::touchesRect(GameContext& ctx, float rx, float ry, float rw, float rh) const {
  const kinds::ImageSize size = kinds::imageSize(ctx, Img::Rescuable);
  const float w = static_cast<float>(size.w) * ctx.scaleX;
  const float h = static_cast<float>(size.h) * ctx.scaleY;
  // x and y are the centre, so the image box's top-left corner is half its size back on each axis.
  return rectsOverlap(x - w / 2, y - h / 2, w, h, rx, ry, rw, rh) ? 1 : 0;
}

}  // namespace zen
