// Firing: the counter, the shot sound and the kind's volley of bullets.
#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/EnemyKinds.h"
#include "gameplay/EnemySteps.h"

namespace zen {
namespace {

using namespace kinds;

// One channel serves every enemy, so each shot cuts the previous shot's sound.

void fireVolley(GameContext& ctx, const enemy& e, const Volley& v, float px, float py, BulletList& shots) {
  // Drawn-origin volleys start at the enemy's drawn position, the others at its anchor position;
  // the AtPlayer aim below measures from the same point.
  const float ox = v.origin == ShotOrigin::Drawn ? e.drawX : e.x;
  const float oy = v.origin == ShotOrigin::Drawn ? e.drawY : e.y;
  const Img image = v.secondImage ? e.bulletImage2 : e.bulletImage;
  const float speed = v.speed == ShotSpeed::Two         ? 2.0f
                      : v.speed == ShotSpeed::HalfEnemy ? e.bulletSpeed / 2
                                                        : e.bulletSpeed;

  auto shoot = [&](float bearing) {
    auto b = bullet2::Create(ctx, ox, oy, speed, image, bearing, v.fading, v.scale, v.scale);
    b->setColour(v.tint.r, v.tint.g, v.tint.b);
    b->acceleration = v.acceleration;
    // A positive startDistance moves the new bullet that far out along its bearing, so it appears
    // away from the origin instead of on it.
    if (v.startDistance > 0) {
      b->distance = v.startDistance;
      b->x = ox + bearingDX(bearing, b->distance);
      b->y = oy + bearingDY(bearing, b->distance);
    }
    shots.push_back(std::move(b));
  };

  // Random volleys ignore the offsets: they fire randomCount shots, each at a whole-degree bearing
  // from the range 0 to 359.
  if (v.aim == ShotAim::Random) {
    for (int i = 0; i < v.randomCount; ++i) shoot(static_cast<float>(ctx.rng.intIn(0, 359)));
    return;
  }
  float base = 0;
  switch (v.aim) {
    case ShotAim::Facing:
      base = e.facing;
      break;
    case ShotAim::AtPlayer:
      base = pointBearing(ox, oy, px, py);
      break;
    case ShotAim::AtPlayerFromAnchor:
      base = pointBearing(e.x, e.y, px, py);
      break;
    default:
      break;
  }
  // Each offset adds one bullet relative to the base bearing; an aim not handled in the switch
  // keeps a base of 0.
  for (float offset : v.offsets) shoot(base + offset);
}

}  // namespace

void fireStep(GameContext& ctx, enemy& e, float px, float py, BulletList& shots) {
  e.fireCounter += 1;
  e.bossClock += 1;
  // An interval of 0 or less is due every frame: the enemy fires on every firing frame.
  if (e.fireCounter < e.fireInterval) return;

  ctx.playSound(SoundChannel::EnemyShot, fireSound(e.kind));

  // Burst firers leave fireCounter at its due value, so they fire on consecutive calls until
  // kBurstLength shots are out; only then does the wait start again from 0.
  if (kBurstFirers.has(e.kind)) {
    e.burstCount += 1;
    if (e.burstCount >= kBurstLength) {
      e.burstCount = 0;
      e.fireCounter = 0;
    }
  } else {
    e.fireCounter = 0;
  }

  // Bosses fire their main volley while bossClock is 1 or more. Past 199 the clock drops to -200,
  // and while it climbs back to 0, only due calls that land on multiples of 50 fire the phase
  // volley.
  if (const BossWeapon* boss = bossWeaponFor(e.kind)) {
    if (e.bossClock >= 1)
      fireVolley(ctx, e, boss->main, px, py, shots);
    else if (e.bossClock % 50 == 0)
      fireVolley(ctx, e, boss->phase, px, py, shots);
    if (e.bossClock > 199) e.bossClock = -200;
    return;
  }
  fireVolley(ctx, e, volleyFor(e.kind), px, py, shots);
}

}  // namespace zen
