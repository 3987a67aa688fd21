// Turning a wave record into its figures and enemies, and the placement rules they use.
#include <algorithm>
#include <cstdint>

#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyKinds.h"
#include "gameplay/Rescuable.h"
#include "gameplay/WaveData.h"

namespace zen {
namespace {

using W = waveData;

// Outer uses outerSpawnPoint, Edge uses edgeSpawnPoint, and Skimmer uses skimmerPoint's band near
// the top.
enum class Place : uint8_t { Outer, Edge, Skimmer };
// Fixed keeps the group's image; the two codes look up the wave's gruntImage or orbitGruntImage
// line in kGruntImageCodes.
enum class Looks : uint8_t { Fixed, GruntCode, OrbitGruntCode };
enum class SpeedRule : uint8_t {
  Plain,            // the speed line as it stands
  TimesDifficulty,  // the speed line times the difficulty
  HalfBoth,         // half the line on both axes (crawlers)
  RandomAxes,       // random velocity on each axis within the line's value
  SkimmerDraw,      // drawn from the line, and written back into it
};

// Applied only when speed is non-zero. With preScaled, the radius is multiplied by scaleX and
// scaleY first: the orbit grunt's 10 at scaleX 2 is passed as 20.
struct Orbit {
  float speed = 0;
  float radius = 0;        // same on both axes, reference pixels
  bool preScaled = false;  // passed already scaled, so setOrbit scales it a second time
};

// With a null interval setWeapon is never called. The per-difficulty interval uses integer
// division: 90 at difficulty 4 gives 22.
struct Weapon {
  int W::*interval = nullptr;
  bool perDifficulty = false;  // the interval is divided by the difficulty
  Img bullet = Img::BaddieBullet;
  Img bulletB = Img::BaddieBullet;
};

struct HitPoints {
  int perDifficulty = 0;
  int cap = 0;                 // 0: no cap
  bool fromGruntLine = false;  // the wave's grunt hit points instead of perDifficulty
  bool ignoresDifficulty = false;
};

// One group of the wave, in creation order. Further settings are applied in field order.
struct Group {
  // Passed to enemy::Create unchanged.
  int kind;
  // Member pointer into waveData, read through groupSize each time the wave spawns.
  int W::*count;
  bool scaled = false;  // count grows with the difficulty
  Place place = Place::Outer;
  Img image = Img::None;
  Looks looks = Looks::Fixed;
  bool fires = false;
  // A null speed pointer makes the line's value 0 in speedsFor.
  float W::*speed = nullptr;
  SpeedRule speedRule = SpeedRule::Plain;
  float W::*speedY = nullptr;
  int angleOffset = 0;
  float drawScale = 1;
  float W::*spinRate = nullptr;
  // When set, fireCounter is drawn as intIn(0, that line), so enemies of one group do not all fire
  // on the same frame.
  int W::*randomFireCounterUpTo = nullptr;
  // -1 leaves orbitAngle as Create set it; otherwise it is drawn from 0 up to this value.
  int randomOrbitAngleUpTo = -1;
  bool randomFacing = false;
  Orbit orbit{};
  Weapon weapon{};
  bool childSpeed = false;
  bool mineSpeed = false;
  bool pickTarget = false;
  HitPoints hp{};
};

// clang-format off
const Group kGroups[] = {
    {.kind = kind::grunt, .count = &W::gruntCount, .scaled = true, .looks = Looks::GruntCode,
     .speed = &W::gruntSpeed, .angleOffset = 180, .hp = {.fromGruntLine = true}},
    {.kind = kind::invincible, .count = &W::invincibleCount, .image = Img::Invincible,
     .speed = &W::invincibleSpeed, .angleOffset = 180, .hp = {.perDifficulty = 10000}},
    {.kind = kind::orbitGrunt, .count = &W::orbitGruntCount, .scaled = true, .looks = Looks::OrbitGruntCode,
     .speed = &W::orbitGruntSpeed, .speedRule = SpeedRule::TimesDifficulty, .angleOffset = 180,
     .orbit = {4, 10, true}, .hp = {.fromGruntLine = true}},
    {.kind = kind::hunter, .count = &W::hunterCount, .scaled = true, .image = Img::Grunt8,
     .speed = &W::hunterSpeed, .angleOffset = 180, .drawScale = 0.5f, .mineSpeed = true, .pickTarget = true,
     .hp = {.perDifficulty = 2}},
    {.kind = kind::shooter, .count = &W::shooterCount, .scaled = true, .image = Img::Grunt3, .fires = true,
     .speed = &W::shooterSpeed, .speedRule = SpeedRule::TimesDifficulty, .angleOffset = 180,
     .weapon = {&W::shooterFireInterval, true}, .hp = {.perDifficulty = 7}},
    {.kind = kind::crawler, .count = &W::crawlerCount, .scaled = true, .place = Place::Edge,
     .image = Img::Crawler1, .fires = true, .speed = &W::crawlerSpeed, .speedRule = SpeedRule::HalfBoth,
     .angleOffset = 90, .weapon = {&W::crawlerFireInterval}, .hp = {.perDifficulty = 10, .cap = 20}},
    {.kind = kind::spikyBall, .count = &W::spikyBallCount, .image = Img::SpikyBall, .speed = &W::spikyBallSpeed,
     .speedRule = SpeedRule::RandomAxes, .hp = {.perDifficulty = 3}},
    {.kind = kind::gunner, .count = &W::gunnerCount, .image = Img::Grunt4, .fires = true, .speed = &W::gunnerSpeed,
     .angleOffset = 180, .weapon = {&W::gunnerFireInterval, true}, .hp = {.perDifficulty = 5}},
    {.kind = kind::fourWay, .count = &W::fourWayCount, .image = Img::Fourway, .fires = true,
     .speed = &W::fourWaySpeed, .speedRule = SpeedRule::TimesDifficulty, .angleOffset = 180,
     .weapon = {&W::fourWayFireInterval, true, Img::Rocket}, .hp = {.perDifficulty = 10}},
    {.kind = kind::spinner, .count = &W::spinnerCount, .image = Img::Spinner, .fires = true,
     .speed = &W::spinnerSpeed, .speedRule = SpeedRule::TimesDifficulty, .angleOffset = 180,
     .spinRate = &W::spinnerSpinRate, .weapon = {&W::spinnerFireInterval, true},
     .hp = {.perDifficulty = 40, .ignoresDifficulty = true}},
    {.kind = kind::threeWay, .count = &W::threeWayCount, .image = Img::Threeway, .fires = true,
     .speed = &W::threeWaySpeed, .angleOffset = 180, .weapon = {&W::threeWayFireInterval},
     .hp = {.perDifficulty = 10, .cap = 20}},
    {.kind = kind::spreader, .count = &W::spreaderCount, .image = Img::Spreader, .fires = true,
     .speed = &W::spreaderSpinRate, .angleOffset = 180, .weapon = {&W::spreaderFireInterval},
     .hp = {.perDifficulty = 7, .cap = 15}},
    {.kind = kind::electrode, .count = &W::electrodeCount, .image = Img::Electrode1, .fires = true,
     .speed = &W::electrodeSpeed, .angleOffset = 180, .weapon = {&W::electrodeFireInterval, false, Img::Zap},
     .hp = {.perDifficulty = 7}},
    {.kind = kind::laserCrawler, .count = &W::laserCrawlerCount, .scaled = true, .place = Place::Edge,
     .image = Img::LaserCrawler1, .fires = true, .speed = &W::laserCrawlerSpeed,
     .speedRule = SpeedRule::HalfBoth, .angleOffset = 90, .weapon = {&W::laserCrawlerFireInterval},
     .hp = {.perDifficulty = 10, .cap = 20}},
    {.kind = kind::circler, .count = &W::circlerCount, .place = Place::Edge, .image = Img::Orbiter1,
     .fires = true, .speed = &W::circlerSpeed, .speedY = &W::crawlerSpeed, .angleOffset = 90,
     .drawScale = 1.5f, .randomFireCounterUpTo = &W::circlerFireInterval, .randomOrbitAngleUpTo = 300,
     .orbit = {0.5f, 180, false}, .weapon = {&W::circlerFireInterval, false, Img::Blob},
     .hp = {.perDifficulty = 3}},
    {.kind = kind::shurikenGenerator, .count = &W::shurikenGeneratorCount, .scaled = true,
     .image = Img::Generator, .speed = &W::shurikenGeneratorSpeed, .angleOffset = 180,
     .weapon = {&W::shurikenGeneratorInterval, false, Img::Blob}, .childSpeed = true,
     .hp = {.perDifficulty = 30, .cap = 60}},
    {.kind = kind::gruntGenerator, .count = &W::gruntGeneratorCount, .image = Img::Generator,
     .speed = &W::gruntGeneratorSpeed, .angleOffset = 180, .weapon = {&W::gruntGeneratorInterval, false, Img::Blob},
     .childSpeed = true, .hp = {.perDifficulty = 30, .cap = 60}},
    {.kind = kind::launcher, .count = &W::launcherCount, .image = Img::InvLauncher, .speed = &W::launcherSpeed,
     .speedRule = SpeedRule::TimesDifficulty, .angleOffset = 180,
     .weapon = {&W::launcherInterval, true, Img::Blob}, .mineSpeed = true, .hp = {.perDifficulty = 3}},
    {.kind = kind::ringShooter, .count = &W::ringShooterCount, .image = Img::Orbiter2, .fires = true,
     .speed = &W::ringShooterSpeed, .angleOffset = 180, .weapon = {&W::ringShooterFireInterval, true, Img::Ringshot},
     .hp = {.perDifficulty = 5}},
    {.kind = kind::tripleRing, .count = &W::tripleRingCount, .scaled = true, .image = Img::TripleRing,
     .fires = true, .speed = &W::tripleRingSpeed, .angleOffset = 180,
     .weapon = {&W::tripleRingFireInterval, true, Img::Ringshot}, .hp = {.perDifficulty = 10, .cap = 15}},
    {.kind = kind::asteroid, .count = &W::asteroidCount, .image = Img::Asteroid1, .speed = &W::asteroidSpeed,
     .speedRule = SpeedRule::RandomAxes, .hp = {.perDifficulty = 10, .cap = 20}},
    {.kind = kind::skimmer, .count = &W::skimmerCount, .place = Place::Skimmer, .image = Img::Orbiter1,
     .fires = true, .speed = &W::skimmerSpeed, .speedRule = SpeedRule::SkimmerDraw, .angleOffset = 180,
     .drawScale = 1.5f, .randomFireCounterUpTo = &W::skimmerFireInterval, .randomFacing = true,
     .weapon = {&W::skimmerFireInterval, false, Img::Blob}, .hp = {.perDifficulty = 3, .cap = 6}},
};
// clang-format on

struct ImageCode {
  // The number read from the wave file's gruntImage or orbitGruntImage line.
  int code;
  Img image;
};
// clang-format off
constexpr ImageCode kGruntImageCodes[] = {
    {1, Img::Grunt2}, {2, Img::Grunt5}, {4, Img::Grunt9}, {5, Img::Grunt11},
    {6, Img::Grunt12}, {7, Img::Grunt14}, {8, Img::Launcher},
};
// clang-format on

// Drawing scales that the grunt group takes from its image (orbit grunts never do).
struct ImageScale {
  Img image;
  float scale;
};
// Consulted only for the GruntCode group; other images keep the group's drawScale.
constexpr ImageScale kGruntImageScales[] = {{Img::Grunt12, 0.25f}, {Img::Grunt14, 0.5f}};

// Codes not in the table, such as 0 or 3, give Img::None.
Img gruntImage(int code) {
  for (const ImageCode& c : kGruntImageCodes)
    if (c.code == code) return c.image;
  return Img::None;
}

// A scaled group adds n - 1 enemies per difficulty level: 4 grunts at difficulty 3 give 10, while
// a count of 1 stays 1. Zero or negative lines spawn none.
int groupSize(int n, bool scaled, int difficulty) {
  if (n <= 0) return 0;
  return scaled ? (n - 1) * difficulty + 1 : n;
}

// A velocity component within [-limit, limit), kept clear of standing still.
float randomAxis(GameContext& ctx, float limit) {
  float v = ctx.rng.realIn(-limit, limit);
  // Draws within 0.1 of zero become 1.0: a draw of 0.05 gives 1.0, which can be larger than a
  // limit below 1.
  return v > -0.1f && v < 0.1f ? 1.0f : v;
}

struct Speeds {
  float speed = 0, speedY = 0;
};

// TimesDifficulty with a line of 1.5 at difficulty 2 gives 3; HalfBoth with 2 gives 1 on each
// axis; Plain takes its Y speed from a second line when speedY is set.
Speeds speedsFor(GameContext& ctx, waveData& w, const Group& g, int d) {
  const float line = g.speed ? w.*g.speed : 0;
  switch (g.speedRule) {
    case SpeedRule::TimesDifficulty:
      return {static_cast<float>(d) * line, 0};
    case SpeedRule::HalfBoth:
      return {line / 2, line / 2};
    case SpeedRule::RandomAxes: {
      // vx is drawn into its own variable so the X draw comes before the Y draw.
      const float vx = randomAxis(ctx, line);
      return {vx, randomAxis(ctx, line)};
    }
    case SpeedRule::SkimmerDraw:
      // Written back on purpose: each skimmer draws from the previous one's speed, and so does the
      // next start of this wave by the same session.
      w.*g.speed = ctx.rng.realIn(1, line * ctx.scaleX);
      return {w.*g.speed, 0};
    case SpeedRule::Plain:
    default:
      return {line, g.speedY ? w.*g.speedY : 0};
  }
}

// x runs from 10 to the screen width and y over 50 to 150 reference pixels scaled by scaleY: at
// scaleY 2 that is 100 to 300.
SpawnPoint skimmerPoint(GameContext& ctx) {
  const int x = ctx.rng.intIn(10, ctx.screenWidth);
  const int y = ctx.rng.intIn(static_cast<int>(50 * ctx.scaleY), static_cast<int>(150 * ctx.scaleY));
  return {static_cast<float>(x), static_cast<float>(y)};
}

SpawnPoint placeFor(GameContext& ctx, Place place) {
  switch (place) {
    case Place::Edge:
      return edgeSpawnPoint(ctx);
    case Place::Skimmer:
      return skimmerPoint(ctx);
    case Place::Outer:
    default:
      return outerSpawnPoint(ctx);
  }
}

// Crawlers at difficulty 3 give 10 × 3 = 30, capped to 20; spinners give 40 at any difficulty;
// grunts give the wave's grunt hit points times the difficulty.
int hitPointsFor(const waveData& w, const HitPoints& hp, int d) {
  const int base = hp.fromGruntLine ? w.gruntHitPoints : hp.perDifficulty;
  const int value = hp.ignoresDifficulty ? base : base * d;
  return hp.cap > 0 ? std::min(value, hp.cap) : value;
}

// Random draws happen in a fixed order (place, speeds, then the per-enemy values below), so the
// same generator state spawns the same wave.
void spawnOne(GameContext& ctx, waveData& w, const Group& g, int d) {
  const SpawnPoint at = placeFor(ctx, g.place);
  const Speeds speeds = speedsFor(ctx, w, g, d);
  Img image = g.image;
  if (g.looks == Looks::GruntCode)
    image = gruntImage(w.gruntImage);
  else if (g.looks == Looks::OrbitGruntCode)
    image = gruntImage(w.orbitGruntImage);
  // Each enemy starts aimed at the screen centre, halved in integer pixels.
  const float bearing = pointBearing(at.x, at.y, ctx.screenWidth / 2, ctx.screenHeight / 2);
  // Groups that do not fire get bullet speed 0.
  const float bulletSpeed = g.fires ? w.enemyBulletSpeed : 0;

  auto e = enemy::Create(ctx, {.x = at.x,
                               .y = at.y,
                               .bearing = bearing,
                               .image = image,
                               .kind = g.kind,
                               .fires = g.fires ? 1 : 0,
                               .speed = speeds.speed,
                               .speedY = speeds.speedY,
                               .bulletSpeed = bulletSpeed});
  e->setImageAngleOffset(g.angleOffset);
  float scale = g.drawScale;
  if (g.looks == Looks::GruntCode)
    for (const ImageScale& s : kGruntImageScales)
      if (s.image == image) scale = s.scale;
  e->scaleFactor = e->scaleFactorY = scale;
  if (g.spinRate) e->setSpinRate(w.*g.spinRate);
  if (g.randomFireCounterUpTo) e->fireCounter = ctx.rng.intIn(0, w.*g.randomFireCounterUpTo);
  if (g.randomOrbitAngleUpTo >= 0) e->orbitAngle = static_cast<float>(ctx.rng.intIn(0, g.randomOrbitAngleUpTo));
  if (g.randomFacing) e->facing = static_cast<float>(ctx.rng.intIn(0, 359));
  if (g.orbit.speed != 0) {
    // Non-prescaled radii, like the circler's 180, are passed as they stand.
    const float rx = g.orbit.preScaled ? g.orbit.radius * ctx.scaleX : g.orbit.radius;
    const float ry = g.orbit.preScaled ? g.orbit.radius * ctx.scaleY : g.orbit.radius;
    e->setOrbit(ctx, g.orbit.speed, rx, ry);
  }
  if (g.weapon.interval) {
    const int line = w.*g.weapon.interval;
    // The difficulty divides the fire interval, so harder runs fire more often.
    e->setWeapon(g.weapon.perDifficulty ? line / d : line, g.weapon.bullet, g.weapon.bulletB);
  }
  if (g.childSpeed) e->childSpeed = w.generatorChildSpeed;
  if (g.mineSpeed) e->mineSpeed = w.mineSpeed;
  // Hunters choose among waveRescuables, so spawnRescuables has to run before spawnEnemies, as
  // beginWave does.
  if (g.pickTarget) e->pickTarget(ctx, w.waveRescuables);
  // Set last, replacing whatever enemy::Create gave.
  e->hitPoints = hitPointsFor(w, g.hp, d);
  w.waveEnemies.push_back(std::move(e));
}

}  // namespace

// The width is cut into thirds. The left and right thirds allow any height, while the middle third
// allows only the top or bottom third of the height, keeping spawns off the centre. At 640 × 480
// the middle band is x 213–426 with y 0–160 or 320–480.
SpawnPoint outerSpawnPoint(GameContext& ctx) {
  const int w = ctx.screenWidth, h = ctx.screenHeight;
  const int third = w / 3, thirdH = h / 3;
  int x = 0, y = 0;
  switch (ctx.rng.intIn(1, 3)) {
    case 1:
      x = ctx.rng.intIn(0, third);
      y = ctx.rng.intIn(0, h);
      break;
    case 2:
      x = ctx.rng.intIn(third, 2 * third);
      y = ctx.rng.intIn(1, 2) == 1 ? ctx.rng.intIn(0, thirdH) : ctx.rng.intIn(2 * thirdH, h);
      break;
    default:
      x = ctx.rng.intIn(2 * third, w);
      y = ctx.rng.intIn(0, h);
      break;
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}

SpawnPoint edgeSpawnPoint(GameContext& ctx) {
  const int w = ctx.screenWidth, h = ctx.screenHeight;
  constexpr int inset = 15;
  // One of the four sides is chosen, 15 pixels in from it, at a random point along it.
  switch (ctx.rng.intIn(0, 3)) {
    case 0:
      return {static_cast<float>(ctx.rng.intIn(0, w)), static_cast<float>(inset)};
    case 1:
      return {static_cast<float>(ctx.rng.intIn(0, w)), static_cast<float>(h - inset)};
    case 2:
      return {static_cast<float>(inset), static_cast<float>(ctx.rng.intIn(0, h))};
    default:
      return {static_cast<float>(w - inset), static_cast<float>(ctx.rng.intIn(0, h))};
  }
}

// Kinds in kStayAfterRespawn keep their place; every other enemy, bullets included, is moved to a
// fresh outer point. Enemies drawn as BaddieBullet are then removed from the list.
void scatter(GameContext& ctx, EnemyList& enemies) {
  for (auto& e : enemies) {
    if (kinds::kStayAfterRespawn.has(e->kind)) continue;
    const SpawnPoint p = outerSpawnPoint(ctx);
    e->x = p.x;
    e->y = p.y;
  }
  std::erase_if(enemies, [](const std::shared_ptr<enemy>& e) { return e->image == Img::BaddieBullet; });
}

RescuableList& waveData::spawnRescuables(GameContext& ctx) {
  // A zero or negative count adds none; earlier entries are kept.
  for (int i = 0; i < rescuableCount; ++i) waveRescuables.push_back(rescuable::Create(ctx));
  return waveRescuables;
}

EnemyList& waveData::spawnEnemies(GameContext& ctx) {
  const int d = ctx.run.difficulty();
  // Groups spawn in kGroups order, which fixes both the list order and the sequence of random
  // draws.
  for (const Group& g : kGroups) {
    const int n = groupSize(this->*g.count, g.scaled, d);
    for (int i = 0; i < n; ++i) spawnOne(ctx, *this, g, d);
  }
  return waveEnemies;
}

}  // namespace zen
