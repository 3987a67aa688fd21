// The bosses of the last two waves, and the small per-wave tweaks made once a wave is spawned.
#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/Enemy.h"

namespace zen {
namespace {

struct BossSwing {
  float orbitSpeed;
  float orbitAngle;
};

struct BossWave {
  int wave;
  Img image;
  int kind;
  int fireInterval;
  int hitPointsPerDifficulty;
  float radiusX, radiusY;  // reference pixels; scaled here and once more by setOrbit
  int count;
  BossSwing bosses[2];
};

// Twin bosses start below their shared anchor and swing in opposite directions.
const BossWave kBossWaves[] = {
    {49, Img::Boss49, kind::twinBoss, 7, 50, 100, 15, 2, {{-1.5f, 90}, {1.5f, -270}}},
    {50, Img::BigBoss, kind::bigBoss, 5, 150, 50, 15, 1, {{1, 0}}},
};

struct WaveTweak {
  int wave;
  int kind;
  int fireInterval;
};
constexpr WaveTweak kWaveTweaks[] = {
    {33, kind::fourWay, 40},
    {33, kind::crawler, 30},
    {29, kind::fourWay, 50},
};

}  // namespace

void addBosses(GameContext& ctx, int wave, EnemyList& enemies) {
  const float x = static_cast<float>(ctx.screenWidth / 2);
  const float y = 100 * ctx.scaleY;
  const float bearing = pointBearing(x, y, ctx.screenWidth / 2, ctx.screenHeight / 2);
  for (const BossWave& w : kBossWaves) {
    if (w.wave != wave) continue;
    for (int i = 0; i < w.count; ++i) {
      const BossSwing& s = w.bosses[i];
      auto boss =
          enemy::Create(ctx, {.x = x, .y = y, .bearing = bearing, .image = w.image, .kind = w.kind, .fires = 1});
      boss->setImageAngleOffset(180);
      boss->setWeapon(w.fireInterval, Img::Blob, Img::BaddieBullet);
      boss->hitPoints = w.hitPointsPerDifficulty * ctx.run.difficulty();
      boss->setOrbit(ctx, s.orbitSpeed, w.radiusX * ctx.scaleX, w.radiusY * ctx.scaleY);
      boss->orbitAngle = s.orbitAngle;
      enemies.push_back(std::move(boss));
    }
  }
}

void applyWaveTweaks(int wave, EnemyList& enemies) {
  for (const WaveTweak& t : kWaveTweaks) {
    if (t.wave != wave) continue;
    for (auto& e : enemies)
      if (e->kind == t.kind) e->fireInterval = t.fireInterval;
  }
}

}  // namespace zen
