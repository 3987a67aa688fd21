/*
 * Tests how the built-in wave files turn into rescuable figures and enemies at each difficulty.
 * The main test reads each file's raw lines without going through the record. It takes every
 * kind's count from a fixed line and scales it per kind with expectedCount. Then it compares the
 * spawned enemies by kind, by total and by group order. The other tests read difficulty-dependent
 * settings off single enemies, check the spawn-point helpers, and build records by hand to test
 * image codes and non-positive counts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/EmbeddedFiles.h"
#include "gameplay/enemies/Arena.h"
#include "gameplay/WaveData.h"

namespace zen {
namespace {

using test::Arena;
using test::atDifficulty;

std::string waveName(int wave) {
  char name[32];
  // The number is zero-padded to two digits, so wave 3 opens "Levels/w03.zt".
  std::snprintf(name, sizeof name, "Levels/w%02d.zt", wave);
  return name;
}

// Each call loads a new record. This matters because a record carries state between spawns, such
// as skimmerSpeed.
std::shared_ptr<waveData> loadBuiltIn(int wave) { return waveData::loadWave(openEmbedded(waveName(wave))); }

// The file's lines read on their own, so the expected counts do not lean on the record's field layout.
std::vector<std::string> rawLines(int wave) {
  // Lines split on '\n', and '\r' is dropped so CRLF files read the same. The list starts with one
  // empty line, so a file with no newline still gives one line.
  auto bytes = openEmbedded(waveName(wave));
  std::vector<std::string> lines(1);
  for (unsigned char c : bytes) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back().push_back(static_cast<char>(c));
  }
  return lines;
}
int lineInt(const std::vector<std::string>& lines, int n) {
  // Line numbers are 1-based. A line past the end counts as 0, and atoi also gives 0 for text that
  // is not a number.
  return n - 1 < static_cast<int>(lines.size()) ? std::atoi(lines[n - 1].c_str()) : 0;
}

// A GroupCount holds the enemy kind, the 1-based wave-file line that holds its count, and whether
// that count grows with difficulty.
struct GroupCount {
  int kind;
  int countLine;
  bool scaled;
};
// Creation order of the groups, with the wave file line holding each count.
const GroupCount kGroupOrder[] = {
    {kind::grunt, 5, true},
    {kind::invincible, 12, false},
    {kind::orbitGrunt, 61, true},
    {kind::hunter, 7, true},
    {kind::shooter, 9, true},
    {kind::crawler, 14, true},
    {kind::spikyBall, 17, false},
    {kind::gunner, 19, false},
    {kind::fourWay, 22, false},
    {kind::spinner, 25, false},
    {kind::threeWay, 32, false},
    {kind::spreader, 41, false},
    {kind::electrode, 44, false},
    {kind::laserCrawler, 63, true},
    {kind::circler, 47, false},
    {kind::shurikenGenerator, 35, true},
    {kind::gruntGenerator, 38, false},
    {kind::launcher, 29, false},
    {kind::ringShooter, 50, false},
    {kind::tripleRing, 53, true},
    {kind::asteroid, 59, false},
    {kind::skimmer, 56, false},
};

int expectedCount(int n, bool scaled, int d) {
  // A scaled count n gives (n-1)*d+1. For example, 10 grunts at d 3 become 9*3+1 = 28. Zero or
  // negative counts spawn nothing.
  if (n <= 0) return 0;
  return scaled ? (n - 1) * d + 1 : n;
}

TEST(WaveSpawn, EveryBuiltInWaveOnEveryDifficultySpawnsItsCountsInGroupOrder) {
  for (int wave = 1; wave <= 50; ++wave) {
    const auto lines = rawLines(wave);
    for (int d = 1; d <= 3; ++d) {
      SCOPED_TRACE("wave " + std::to_string(wave) + " difficulty " + std::to_string(d));
      Arena arena;
      atDifficulty(arena.ctx.run, d);
      auto record = loadBuiltIn(wave);
      const auto& figures = record->spawnRescuables(arena.ctx);
      const auto& enemies = record->spawnEnemies(arena.ctx);
      EXPECT_EQ(static_cast<int>(figures.size()), lineInt(lines, 4));

      std::map<int, int> actual;
      for (const auto& e : enemies) actual[e->kind] += 1;
      size_t total = 0;
      for (const GroupCount& g : kGroupOrder) {
        const int want = expectedCount(lineInt(lines, g.countLine), g.scaled, d);
        EXPECT_EQ(actual[g.kind], want) << "kind " << g.kind;
        total += static_cast<size_t>(want);
      }
      // The total must match the sum of the expected counts, so no kind outside kGroupOrder may
      // appear.
      EXPECT_EQ(enemies.size(), total);

      // Groups come out whole and in creation order.
      int group = 0;
      for (const auto& e : enemies) {
        while (group < 22 && kGroupOrder[group].kind != e->kind) ++group;
        ASSERT_LT(group, 22) << "kind " << e->kind << " out of order";
      }
    }
  }
}

TEST(WaveSpawn, WaveOneGivesGruntsAndFiguresOnly) {
  Arena normal;
  auto w1 = loadBuiltIn(1);
  // At the default difficulty, counts are taken as written: 5 figures and 10 grunts.
  EXPECT_EQ(w1->spawnRescuables(normal.ctx).size(), 5u);
  const auto& grunts = w1->spawnEnemies(normal.ctx);
  ASSERT_EQ(grunts.size(), 10u);
  for (const auto& e : grunts) {
    EXPECT_EQ(e->kind, kind::grunt);
    EXPECT_EQ(e->image, Img::Grunt2);
    EXPECT_EQ(e->hitPoints, 1);
    EXPECT_EQ(e->blendMode, kBlendAdditive);
    EXPECT_EQ(e->imageAngleOffset, 180);
    EXPECT_FLOAT_EQ(e->speed, 0.4f);
  }

  Arena insane;
  atDifficulty(insane.ctx.run, 3);
  auto again = loadBuiltIn(1);
  const auto& many = again->spawnEnemies(insane.ctx);
  // On Insane the 10 grunts scale to 28, and each grunt gets 3 hit points instead of 1.
  ASSERT_EQ(many.size(), 28u);
  for (const auto& e : many) EXPECT_EQ(e->hitPoints, 3);
}

TEST(WaveSpawn, WaveNineOnHardScalesOrbitGruntsButNotElectrodes) {
  Arena arena;
  atDifficulty(arena.ctx.run, 2);
  auto w9 = loadBuiltIn(9);
  // Figures are spawned first, as in the other tests, before reading the enemies.
  w9->spawnRescuables(arena.ctx);
  int electrodes = 0, orbiters = 0;
  for (const auto& e : w9->spawnEnemies(arena.ctx)) {
    if (e->kind == kind::electrode) {
      ++electrodes;
      EXPECT_EQ(e->bulletImage, Img::Zap);
      EXPECT_EQ(e->fireInterval, 3);
      EXPECT_FLOAT_EQ(e->bulletSpeed, 5);
    }
    if (e->kind == kind::orbitGrunt) {
      ++orbiters;
      EXPECT_EQ(e->image, Img::Grunt9);
      EXPECT_FLOAT_EQ(e->speed, 1.0f);  // 2 x 0.5
      // Radii passed scaled and scaled again.
      EXPECT_FLOAT_EQ(e->orbitRadiusX, 10 * 1.6f * 1.6f);
      EXPECT_FLOAT_EQ(e->orbitSpeed, 4);
      EXPECT_EQ(e->scaleFactor, 1.0f);
    }
  }
  // Electrodes are unscaled, so 2 remain. The 19 orbit grunts are what expectedCount gives for a
  // count of 10 at d 2.
  EXPECT_EQ(electrodes, 2);
  EXPECT_EQ(orbiters, 19);
}

// Per-kind settings that depend on the difficulty, read off one spawned enemy of each kind.
TEST(WaveSpawn, DifficultyScalesSpeedsIntervalsAndHitPoints) {
  struct Case {
    int wave, kind, difficulty;
    float speed;
    int interval, hitPoints;
  };
  // Each row names a wave that contains the kind, the difficulty, and the expected speed, fire
  // interval and hit points. The shooter rows show the interval falling from 70 to 35 to 23 as hit
  // points rise from 7 to 14 to 21.
  const Case cases[] = {
      {5, kind::shooter, 1, 0.1f, 70, 7},       {5, kind::shooter, 2, 0.2f, 35, 14},
      {5, kind::shooter, 3, 0.3f, 23, 21},      {12, kind::crawler, 3, 1.0f, 100, 20},
      {15, kind::spinner, 3, 1.5f, 1, 40},      {13, kind::launcher, 2, 0.2f, 75, 6},
      {14, kind::fourWay, 3, 1.8f, 26, 30},     {19, kind::shurikenGenerator, 3, 0.2f, 8, 60},
      {44, kind::tripleRing, 2, 0.5f, 20, 15},  {20, kind::spreader, 3, 2.0f, 20, 15},
      {40, kind::ringShooter, 3, 0.0f, 33, 15}, {33, kind::gunner, 2, 1.0f, 5, 10},
      {16, kind::threeWay, 3, 0.2f, 40, 20},    {39, kind::laserCrawler, 1, 1.0f, 50, 10},
      {3, kind::hunter, 3, 0.5f, 0, 6},         {3, kind::invincible, 2, 0.3f, 0, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("wave " + std::to_string(c.wave) + " kind " + std::to_string(c.kind));
    Arena arena;
    atDifficulty(arena.ctx.run, c.difficulty);
    auto record = loadBuiltIn(c.wave);
    record->spawnRescuables(arena.ctx);
    std::shared_ptr<enemy> found;
    for (const auto& e : record->spawnEnemies(arena.ctx))
      if (e->kind == c.kind) found = e;
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->speed, c.speed, 1e-5);
    EXPECT_EQ(found->fireInterval, c.interval);
    EXPECT_EQ(found->hitPoints, c.hitPoints);
  }
}

TEST(WaveSpawn, PlacementRulesKeepTheMiddleClearAndEdgesInset) {
  Arena arena;
  const int w = arena.ctx.screenWidth, h = arena.ctx.screenHeight;
  // outerSpawnPoint must stay on screen and outside the open middle-third box, although the box's
  // borders themselves are allowed. edgeSpawnPoint must sit exactly 15 in from one of the four
  // edges.
  for (int i = 0; i < 3000; ++i) {
    SpawnPoint p = outerSpawnPoint(arena.ctx);
    ASSERT_TRUE(p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h);
    const bool middle = p.x > w / 3 && p.x < 2 * (w / 3) && p.y > h / 3 && p.y < 2 * (h / 3);
    ASSERT_FALSE(middle) << p.x << "," << p.y;
    SpawnPoint e = edgeSpawnPoint(arena.ctx);
    const bool onEdge = e.y == 15 || e.y == h - 15 || e.x == 15 || e.x == w - 15;
    ASSERT_TRUE(onEdge) << e.x << "," << e.y;
  }
}

TEST(WaveSpawn, SkimmerSpeedsAreDrawnOneFromAnotherAndWrittenBack) {
  Arena arena;
  auto w40 = loadBuiltIn(40);
  const float scale = arena.ctx.scaleX;
  // The first skimmer's speed is below 5*scale. Every later one is below the previous speed times
  // scale, and none is below 1.
  float bound = 5 * scale, last = 0;
  int skimmers = 0;
  for (const auto& e : w40->spawnEnemies(arena.ctx)) {
    if (e->kind != kind::skimmer) continue;
    ++skimmers;
    EXPECT_GE(e->speed, 1.0f);
    EXPECT_LT(e->speed, bound);
    last = e->speed;
    bound = last * scale;
    EXPECT_GE(e->x, 10);
    EXPECT_GE(e->y, static_cast<int>(50 * arena.ctx.scaleY));
    EXPECT_LE(e->y, static_cast<int>(150 * arena.ctx.scaleY));
    EXPECT_GE(e->fireCounter, 0);
    EXPECT_LE(e->fireCounter, 100);
    EXPECT_EQ(e->facing, static_cast<int>(e->facing));
    EXPECT_FLOAT_EQ(e->scaleFactor, 1.5f);
  }
  EXPECT_EQ(skimmers, 50);
  // The record keeps the last draw, and the next spawn starts from it.
  EXPECT_EQ(w40->skimmerSpeed, last);
  const float kept = w40->skimmerSpeed;
  const auto& again = w40->spawnEnemies(arena.ctx);
  // A second spawnEnemies appends 54 more enemies to the same list rather than replacing it, so
  // indices from 54 on hold the second batch.
  EXPECT_EQ(again.size(), 2u * 54u);  // both sets stay in the list
  for (size_t i = 54; i < again.size(); ++i)
    if (again[i]->kind == kind::skimmer) {
      EXPECT_LT(again[i]->speed, kept * scale);
      break;
    }
}

TEST(WaveSpawn, CirclersHuntersAndGruntImagesGetTheirSettings) {
  Arena arena;
  auto w10 = loadBuiltIn(10);
  w10->spawnRescuables(arena.ctx);
  int circlers = 0;
  for (const auto& e : w10->spawnEnemies(arena.ctx)) {
    if (e->kind != kind::circler) continue;
    ++circlers;
    EXPECT_GE(e->fireCounter, 0);
    EXPECT_LE(e->fireCounter, 100);
    EXPECT_GE(e->orbitAngle, 0);
    EXPECT_LE(e->orbitAngle, 300);
    EXPECT_FLOAT_EQ(e->orbitRadiusX, 180 * arena.ctx.scaleX);
    EXPECT_FLOAT_EQ(e->orbitSpeed, 0.5f);
    // A circler's second speed is read from the crawler count line, which is empty in wave 10, so
    // speedY is 0.
    EXPECT_FLOAT_EQ(e->speedY, 0);  // its second speed is the (empty) crawler line
    EXPECT_EQ(e->bulletImage, Img::Blob);
    EXPECT_EQ(e->imageAngleOffset, 90);
  }
  EXPECT_EQ(circlers, 50);

  auto w3 = loadBuiltIn(3);
  const auto& figures = w3->spawnRescuables(arena.ctx);
  for (const auto& e : w3->spawnEnemies(arena.ctx)) {
    if (e->kind != kind::hunter) continue;
    // Hunters are given a figure to target, so spawnRescuables has to run first. targetIndex must
    // name that same figure.
    ASSERT_TRUE(e->target);
    EXPECT_EQ(figures[e->targetIndex], e->target);
    EXPECT_FLOAT_EQ(e->mineSpeed, 2);
    EXPECT_FLOAT_EQ(e->scaleFactor, 0.5f);
  }

  // Image codes 6 and 7 shrink the grunts; orbit grunts keep scale 1.
  auto record = std::make_shared<waveData>();
  record->gruntCount = 1;
  record->gruntImage = 6;
  record->orbitGruntCount = 1;
  record->orbitGruntImage = 7;
  const auto& two = record->spawnEnemies(arena.ctx);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0]->image, Img::Grunt12);
  EXPECT_FLOAT_EQ(two[0]->scaleFactor, 0.25f);
  EXPECT_EQ(two[1]->image, Img::Grunt14);
  EXPECT_FLOAT_EQ(two[1]->scaleFactor, 1.0f);
}

TEST(WaveSpawn, AnUnknownImageCodeGivesAnEnemyWithoutAnImage) {
  Arena arena;
  auto record = std::make_shared<waveData>();
  record->gruntCount = 1;
  record->gruntImage = 3;  // not in the code table
  // A negative count spawns nothing, so only the grunt appears in the list. Its unknown image code
  // leaves it without an image and with zero half-sizes.
  record->hunterCount = -2;
  const auto& list = record->spawnEnemies(arena.ctx);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->image, Img::None);
  EXPECT_EQ(list[0]->halfWidth, 0);
  EXPECT_EQ(list[0]->halfHeight, 0);
}

}  // namespace
}  // namespace zen
