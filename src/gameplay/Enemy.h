#pragma once
// Every hostile thing in the arena: one class whose behaviour depends on its kind.
#include <memory>

#include "core/Assets.h"
#include "gameplay/Bullet2.h"
#include "gameplay/WaveData.h"

namespace zen {

struct GameContext;

// Kind numbers.
namespace kind {
inline constexpr int grunt = 1, hunter = 2, shooter = 3, invincible = 4, crawler = 5, spikyBall = 6, gunner = 7,
                     fourWay = 8, spinner = 9, launcher = 10, threeWay = 11, shurikenGenerator = 12,
                     gruntGenerator = 13, spreader = 14, electrode = 15, circler = 16, ringShooter = 17,
                     tripleRing = 18, skimmer = 19, asteroid = 20, orbitGrunt = 21, laserCrawler = 22, shuriken = 30,
                     spawnedGrunt = 31, twinBoss = 49, bigBoss = 50;
}

class enemy {
 public:
  float x = 0, drawX = 0, y = 0, drawY = 0;
  float moveAngle = 0;
  float orbitAngle = 0;
  float currentSpeed = 0;
  float facing = 0;
  Img image = Img::None;
  int kind = 0;
  int fires = 0;
  int fireCounter = 0;
  int fireInterval = 0;
  float speed = 0;
  float speedY = 0;
  float orbitSpeed = 0;
  float orbitRadiusX = 0, orbitRadiusY = 0;
  float bulletSpeed = 0;
  Img bulletImage = Img::None;
  Img bulletImage2 = Img::None;
  float spinRate = 0;
  int imageAngleOffset = 0;
  float targetX = 0, targetY = 0;
  std::shared_ptr<rescuable> target;
  int targetIndex = 0;
  int releaseLimit = 500;
  int releaseCount = 0;
  float childSpeed = 0;
  float mineSpeed = 0;
  int red = 255, green = 255, blue = 255;
  int blendMode = 3;
  int burstCount = 0;
  float scaleFactor = 1, scaleFactorY = 1;
  int hitPoints = 1;
  float halfWidth = 0, halfHeight = 0;
  float pulseStep = 0.02f;
  float pulse = 1;
  int bossClock = 0;

  // Where and how an enemy starts; what is left out starts at 0.
  struct Start {
    float x = 0, y = 0;
    float bearing = 0;  // moveAngle
    float facing = 0;
    float currentSpeed = 0;
    Img image = Img::None;
    int kind = 0;
    int fires = 0;
    float speed = 0, speedY = 0;
    float bulletSpeed = 0;
  };
  static std::shared_ptr<enemy> Create(GameContext& ctx, const Start& start);
  // 1 when a generator releases its child this frame.
  int generatorTick(GameContext& ctx);
  // 1 when a launcher releases a green mine this frame.
  int launcherTick(GameContext& ctx);
  void setWeapon(int interval, Img bullet, Img bulletB);
  void setOrbit(GameContext& ctx, float speed, float radiusX, float radiusY);
  void setSpinRate(float rate) { spinRate = rate; }
  void pickTarget(GameContext& ctx, const RescuableList& rescuables);
  // Moves, turns and fires; new shots are appended to enemyShots.
  void update(GameContext& ctx, float playerX, float playerY, BulletList& enemyShots);
  int touchesRect(GameContext& ctx, float rx, float ry, float rw, float rh) const;
  int hitByRect(GameContext& ctx, float rx, float ry, float rw, float rh) const;
  void recoil(GameContext& ctx);
  void separate(GameContext& ctx, EnemyList& enemies, float playerX, float playerY);
  // Hunters steer to figures and destroy the one they touch (removed from the list).
  void hunt(GameContext& ctx, RescuableList& rescuables, float playerX, float playerY);
  void draw(GameContext& ctx);
  void setImageAngleOffset(int offset) { imageAngleOffset = offset; }

  // What a generator releases when generatorTick returns 1 (a shuriken or a spawned grunt).
  std::shared_ptr<enemy> releaseChild(GameContext& ctx) const;
  // A green mine at (x, y), as released by launchers and hunters (the caller plays any sound).
  static std::shared_ptr<enemy> greenMine(GameContext& ctx, float x, float y, float mineSpeed);
};

// After a respawn: most enemies move to new outer spawn points; green mines are removed.
void scatter(GameContext& ctx, EnemyList& enemies);

// The bosses of waves 49 and 50, appended after the wave's own enemies.
void addBosses(GameContext& ctx, int wave, EnemyList& enemies);

// Per-wave fire interval changes, made once the wave's enemies (and bosses) are in the list.
void applyWaveTweaks(int wave, EnemyList& enemies);

// outerSpawnPoint / edgeSpawnPoint placement rules.
struct SpawnPoint {
  float x, y;
};
SpawnPoint outerSpawnPoint(GameContext& ctx);
SpawnPoint edgeSpawnPoint(GameContext& ctx);

}  // namespace zen
