#pragma once
// One wave: 71 numbers read from its wave file, and the lists its spawn fills.
#include <memory>
#include <span>
#include <vector>

namespace zen {

class enemy;
class rescuable;
struct GameContext;

using EnemyList = std::vector<std::shared_ptr<enemy>>;
using RescuableList = std::vector<std::shared_ptr<rescuable>>;

class waveData {
 public:
  // Lines 1..71 of the file, in order.
  int checkpoint = 0;
  float enemyBulletSpeed = 0;
  int gruntHitPoints = 0;
  int rescuableCount = 0;
  int gruntCount = 0;
  float gruntSpeed = 0;
  int hunterCount = 0;
  float hunterSpeed = 0;
  int shooterCount = 0;
  float shooterSpeed = 0;
  int shooterFireInterval = 0;
  int invincibleCount = 0;
  float invincibleSpeed = 0;
  int crawlerCount = 0;
  float crawlerSpeed = 0;
  int crawlerFireInterval = 0;
  int spikyBallCount = 0;
  float spikyBallSpeed = 0;
  int gunnerCount = 0;
  float gunnerSpeed = 0;
  int gunnerFireInterval = 0;
  int fourWayCount = 0;
  float fourWaySpeed = 0;
  int fourWayFireInterval = 0;
  int spinnerCount = 0;
  float spinnerSpeed = 0;
  int spinnerFireInterval = 0;
  float spinnerSpinRate = 0;
  int launcherCount = 0;
  float launcherSpeed = 0;
  int launcherInterval = 0;  // read as a real, truncated
  int threeWayCount = 0;
  float threeWaySpeed = 0;
  int threeWayFireInterval = 0;
  int shurikenGeneratorCount = 0;
  float shurikenGeneratorSpeed = 0;
  int shurikenGeneratorInterval = 0;
  int gruntGeneratorCount = 0;
  float gruntGeneratorSpeed = 0;
  int gruntGeneratorInterval = 0;
  int spreaderCount = 0;
  float spreaderSpinRate = 0;
  int spreaderFireInterval = 0;
  int electrodeCount = 0;
  float electrodeSpeed = 0;
  int electrodeFireInterval = 0;
  int circlerCount = 0;
  float circlerSpeed = 0;
  int circlerFireInterval = 0;
  int ringShooterCount = 0;
  float ringShooterSpeed = 0;
  int ringShooterFireInterval = 0;
  int tripleRingCount = 0;
  float tripleRingSpeed = 0;
  int tripleRingFireInterval = 0;
  int skimmerCount = 0;
  float skimmerSpeed = 0;  // overwritten by the spawner as each skimmer draws its speed
  int skimmerFireInterval = 0;
  int asteroidCount = 0;
  float asteroidSpeed = 0;
  int orbitGruntCount = 0;
  float orbitGruntSpeed = 0;
  int laserCrawlerCount = 0;
  float laserCrawlerSpeed = 0;
  int laserCrawlerFireInterval = 0;
  float generatorChildSpeed = 0;
  float spareReal1 = 0;
  float spareReal2 = 0;
  int gruntImage = 0;
  int orbitGruntImage = 0;
  float mineSpeed = 0;

  EnemyList waveEnemies;
  RescuableList waveRescuables;

  // Reads the 71 lines of a wave file; missing or bad lines give 0.
  static std::shared_ptr<waveData> loadWave(std::span<const unsigned char> source);

  // Appends the wave's figures / enemies to its lists and returns them (nothing is emptied first).
  RescuableList& spawnRescuables(GameContext& ctx);
  EnemyList& spawnEnemies(GameContext& ctx);
};

inline constexpr int kWaveLines = 71;

}  // namespace zen
