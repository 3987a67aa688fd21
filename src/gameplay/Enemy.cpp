/*
 * Builds, moves, collides and draws enemies. Create copies a Start into an enemy and sizes it from
 * its image. update fires and moves it on the frames set for those, and hunt, separate and recoil
 * move it further during the caller's pass. Contact with the player uses a shrunken box, while
 * hits from shots use a box chosen per kind.
 */
#include "gameplay/Enemy.h"

#include <algorithm>

#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/EnemyKinds.h"
#include "gameplay/EnemySteps.h"
#include "gameplay/Rescuable.h"

namespace zen {

using namespace kinds;

std::shared_ptr<enemy> enemy::Create(GameContext& ctx, const Start& start) {
  const Img image = start.image;
  const int kindNumber = start.kind;
  auto e = std::make_shared<enemy>();
  e->x = e->drawX = start.x;
  e->y = e->drawY = start.y;
  e->moveAngle = start.bearing;
  e->facing = start.facing;
  e->currentSpeed = start.currentSpeed;
  e->image = image;
  e->kind = kindNumber;
  e->fires = start.fires;
  e->speed = start.speed;
  e->speedY = start.speedY;
  e->bulletSpeed = start.bulletSpeed;
  // A missing image gives a zero-size box rather than whatever the back end reports for it.
  ImageSize size = imageSize(ctx, image);
  // The halves are whole image pixels: a 33-pixel-wide image gives 16.
  e->halfWidth = static_cast<float>(size.w / 2);
  e->halfHeight = static_cast<float>(size.h / 2);
  if (kAdditiveAtBirth.has(kindNumber) || (kindNumber == kind::grunt && image == Img::Grunt2))
    e->blendMode = kBlendAdditive;
  return e;
}

void enemy::setWeapon(int interval, Img bullet, Img bulletB) {
  fireInterval = interval;
  bulletImage = bullet;
  bulletImage2 = bulletB;
}

void enemy::setOrbit(GameContext& ctx, float orbitSpeedValue, float radiusX, float radiusY) {
  orbitSpeed = orbitSpeedValue;
  orbitRadiusX = radiusX * ctx.scaleX;
  orbitRadiusY = radiusY * ctx.scaleY;
}

void enemy::pickTarget(GameContext& ctx, const RescuableList& rescuables) {
  if (rescuables.empty()) {
    target.reset();
    return;
  }
  // Picks a random figure from the whole list and copies its position into the target point.
  targetIndex = ctx.rng.intIn(0, static_cast<int>(rescuables.size()) - 1);
  target = rescuables[targetIndex];
  targetX = target->x;
  targetY = target->y;
}

void enemy::update(GameContext& ctx, float playerX, float playerY, BulletList& enemyShots) {
  // Firing is tested before movement, so a shot leaves from the position held before this frame's
  // move.
  if (firingFrame(ctx.run.waveFrame()) && fires == 1) fireStep(ctx, *this, playerX, playerY, enemyShots);
  if (movementFrame(ctx.run.waveFrame())) moveStep(ctx, *this, playerX, playerY);
}

int enemy::touchesRect(GameContext& ctx, float rx, float ry, float rw, float rh) const {
  // The box is halfWidth wide, which is half the image, or an eighth with the small contact box. A
  // 40-pixel image at scale 1 gives a box 20 wide from cx - 10, or 5 wide.
  const bool atDrawn = kContactAtDrawn.has(kind);
  const float cx = atDrawn ? drawX : x;
  const float cy = atDrawn ? drawY : y;
  const float share = hasSmallContactBox(image) ? 0.25f : 1.0f;
  const float w = halfWidth * share * ctx.scaleX;
  const float h = halfHeight * share * ctx.scaleY;
  return rectsOverlap(cx - w / 2, cy - h / 2, w, h, rx, ry, rw, rh) ? 1 : 0;
}

int enemy::hitByRect(GameContext& ctx, float rx, float ry, float rw, float rh) const {
  const ImageSize size = imageSize(ctx, image);
  const float sx = ctx.scaleX, sy = ctx.scaleY;
  float left, top, w, h;
  // The half-size box uses integer quarters for its edge: a 30-pixel image gives left = drawX - 7
  // and width 15.
  switch (hitBoxFor(kind)) {
    case HitBox::WholeAtDrawn:
      left = drawX - static_cast<float>(size.w / 2) * sx;
      top = drawY - static_cast<float>(size.h / 2) * sy;
      w = static_cast<float>(size.w) * sx;
      h = static_cast<float>(size.h) * sy;
      break;
    case HitBox::EnlargedAtAnchor:
      left = x - static_cast<float>(size.w) * 1.25f / 2 * sx;
      top = y - static_cast<float>(size.h) * 1.25f / 2 * sy;
      w = static_cast<float>(size.w) * 1.25f * sx;
      h = static_cast<float>(size.h) * 1.25f * sy;
      break;
    case HitBox::HalfAtDrawn:
      left = drawX - static_cast<float>(size.w / 4) * sx;
      top = drawY - static_cast<float>(size.h / 4) * sy;
      w = static_cast<float>(size.w / 2) * sx;
      h = static_cast<float>(size.h / 2) * sy;
      break;
    case HitBox::WholeAtAnchor:
    default:
      left = x - static_cast<float>(size.w / 2) * sx;
      top = y - static_cast<float>(size.h / 2) * sy;
      w = static_cast<float>(size.w) * sx;
      h = static_cast<float>(size.h) * sy;
      break;
  }
  return rectsOverlap(left, top, w, h, rx, ry, rw, rh) ? 1 : 0;
}

void enemy::recoil(GameContext& ctx) {
  if (kNoRecoil.has(kind)) return;
  // push is the current speed less 7 scaled pixels. At speed 2 and scale 1 it is -5, so the enemy
  // is knocked 5 pixels back against its moveAngle.
  const float push = currentSpeed - 7 * ctx.scaleX;
  x += push * cosDeg(moveAngle);
  y += push * sinDeg(moveAngle);
}

void enemy::separate(GameContext& ctx, EnemyList& enemies, float playerX, float playerY) {
  // Crawlers stay on their edge; the skipping kinds would be skipped in every pair anyway.
  if (kSeparationStops.has(kind) || kSeparationSkips.has(kind)) return;
  const float sx = ctx.scaleX, sy = ctx.scaleY;

  // These kinds step toward the player by a quarter of their speed for each overlapping neighbour:
  // speed 4 at scale 1 moves 1 pixel on each axis per neighbour.
  if (kCrowdedStepToPlayer.has(kind)) {
    const float half = kCrowdBox / 2;
    const float stepX = speed / 4 * sx, stepY = speed / 4 * sy;
    for (const auto& otherPtr : enemies) {
      enemy& other = *otherPtr;
      if (&other == this) continue;
      // The scan stops at the first enemy of a stopping kind in the list, so the enemies after it
      // are not compared.
      if (kSeparationStops.has(other.kind)) break;
      if (kSeparationSkips.has(other.kind)) continue;
      if (!rectsOverlap(x - half, y - half, kCrowdBox, kCrowdBox, other.x - half, other.y - half, kCrowdBox, kCrowdBox))
        continue;
      x += x <= playerX ? stepX : -stepX;
      y += y <= playerY ? stepY : -stepY;
    }
    return;
  }

  // Boxes of half the image, centred on the anchors; halfWidth / 2 is the image's integer quarter.
  auto box = [sx, sy](const enemy& e, float& l, float& t, float& w, float& h) {
    const int hw = static_cast<int>(e.halfWidth), hh = static_cast<int>(e.halfHeight);
    l = e.x - static_cast<float>(hw / 2) * sx;
    t = e.y - static_cast<float>(hh / 2) * sy;
    w = static_cast<float>(hw) * sx;
    h = static_cast<float>(hh) * sy;
  };
  float l1, t1, w1, h1;  // this enemy's box, refreshed only when it is pushed
  box(*this, l1, t1, w1, h1);
  for (const auto& otherPtr : enemies) {
    enemy& other = *otherPtr;
    if (&other == this) continue;
    if (kSeparationStops.has(other.kind)) break;
    if (kSeparationSkips.has(other.kind)) continue;
    float l2, t2, w2, h2;
    box(other, l2, t2, w2, h2);
    if (!rectsOverlap(l1, t1, w1, h1, l2, t2, w2, h2)) continue;
    // The two are pushed one scaled pixel apart on each axis; on a tie this enemy moves right or
    // down.
    if (other.x <= x) {
      x += sx;
      other.x -= sx;
    } else {
      x -= sx;
      other.x += sx;
    }
    if (other.y <= y) {
      y += sy;
      other.y -= sy;
    } else {
      y -= sy;
      other.y += sy;
    }
    box(*this, l1, t1, w1, h1);
  }
}

void enemy::hunt(GameContext& ctx, RescuableList& rescuables, float playerX, float playerY) {
  // Hunters move only on under-way frames, at speed times scaleX, straight toward the target
  // point.
  if (!kHunters.has(kind) || !underWayFrame(ctx.run.waveFrame())) return;

  // Steer at the current figure (a new one when it has gone), or at the player when none are left.
  auto aim = [&] {
    if (rescuables.empty()) {
      target.reset();
      targetX = playerX;
      targetY = playerY;
      return;
    }
    if (!target || std::find(rescuables.begin(), rescuables.end(), target) == rescuables.end())
      pickTarget(ctx, rescuables);
    targetX = target->x;
    targetY = target->y;
  };
  aim();
  // A figure under the hunter's own point is erased and a new target is chosen at once, so the
  // step below steers at a figure still in the list or at the player.
  if (target && target->touchesRect(ctx, x, y, 1, 1)) {
    rescuables.erase(std::find(rescuables.begin(), rescuables.end(), target));
    ctx.playSound(SoundChannel::Explosion, Snd::Explosion2);
    target.reset();
    aim();
  }

  facing = pointBearing(x, y, targetX, targetY);
  currentSpeed = speed * ctx.scaleX;
  // Bearings count from straight up, so the movement angle is the bearing less 90 degrees.
  moveAngle = facing - 90;
  x += currentSpeed * cosDeg(moveAngle);
  y += currentSpeed * sinDeg(moveAngle);
}

void enemy::draw(GameContext& ctx) {
  // Every enemy pulses; only the twin boss shows it.
  pulse += pulseStep;
  if (pulse < 0.1f)
    pulseStep = 0.02f;
  else if (pulse > 0.9f)
    pulseStep = -0.02f;

  if (ctx.image(image) == kNoImage) return;  // nothing to show, and no glow without a body

  Graphics& g = ctx.gfx;
  // A clean state apart from alpha, so the glows below do not take the previous enemy's tint.
  const float callerAlpha = g.state().alpha;
  g.resetDrawState();
  g.setAlpha(callerAlpha);

  // Scales use the smaller axis scale, so sprites keep their shape on a stretched screen; wide-fit
  // kinds use the larger scale, and a spreader is made a quarter larger still.
  const float narrow = std::min(ctx.scaleX, ctx.scaleY), wide = std::max(ctx.scaleX, ctx.scaleY);
  g.setScale(scaleFactor * narrow, scaleFactorY * narrow);
  if (kHunters.has(kind)) {
    g.setBlend(kBlendAdditive);
    ctx.drawImage(Img::Blob, x, y);
  }
  if (kind == kind::invincible) {
    g.setScale(scaleFactor / 1.25f, scaleFactorY / 1.25f);
    g.setBlend(kBlendAdditive);
    ctx.drawImage(Img::Blob, x, y);
  }
  if (kWideFit.has(kind)) {
    const float enlarge = kind == kind::spreader ? 1.25f : 1.0f;
    g.setScale(scaleFactor * wide * enlarge, scaleFactorY * wide * enlarge);
  }
  // imageAngleOffset turns the sprite to match its facing; the bosses use 180.
  g.setRotation(kind == kind::invincible ? 0 : facing - static_cast<float>(imageAngleOffset));
  g.setColour(red, green, blue);
  g.setBlend(blendMode);

  // Later settings override earlier ones: the twin boss grows by the pulse at alpha 0.8, and the
  // big boss and the always-additive kinds are forced to additive blend.
  if (kind == kind::twinBoss) {
    g.setScale((scaleFactor + pulse) * narrow, (scaleFactorY + pulse) * narrow);
    g.setAlpha(0.8f);
  }
  if (kind == kind::bigBoss) {
    g.setBlend(kBlendAdditive);
    g.setAlpha(1);
  }
  if (kAlwaysAdditive.has(kind)) g.setBlend(kBlendAdditive);

  // Orbiting kinds are drawn at their orbit point drawX, drawY; others are drawn at the anchor.
  if (kDrawnAtOrbit.has(kind))
    ctx.drawImage(image, drawX, drawY);
  else
    ctx.drawImage(image, x, y);
}

}  // namespace zen
