/*
 * Tests the wave 49 and 50 bosses and the per-wave fire-interval tweaks by calling update on an
 * enemy directly on an Arena. For each frame in a range, run sets the wave clock, collects the
 * shots one update emits and keeps only the frames that fired, keyed by frame. The tests then
 * check the shots' shape and spacing.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/Geometry.h"
#include "gameplay/enemies/Arena.h"

namespace zen {
namespace {

using test::Arena;
using test::atDifficulty;

// Shots fired per frame, by image, over a stretch of frames.
struct ShotLog {
  // std::map keeps the frames in ascending order, which the pause measurement relies on.
  std::map<int, std::vector<std::shared_ptr<bullet2>>> byFrame;
};

// Both ends of the range are included. Each frame gets a fresh list, so a logged entry holds only
// that frame's shots, and (px, py) is the player position passed to every update.
ShotLog run(Arena& arena, enemy& boss, int from, int to, float px, float py) {
  ShotLog log;
  for (int f = from; f <= to; ++f) {
    arena.atWaveFrame(f);
    BulletList shots;
    boss.update(arena.ctx, px, py, shots);
    if (!shots.empty()) log.byFrame[f] = shots;
  }
  return log;
}

TEST(Bosses, WaveFortyNineBringsTwoTwinBossesSwingingApart) {
  Arena arena;
  atDifficulty(arena.ctx.run, 2);
  EnemyList list;
  // Wave 48 adds no boss, so addBosses leaves the list empty until wave 49.
  addBosses(arena.ctx, 48, list);
  EXPECT_TRUE(list.empty());
  addBosses(arena.ctx, 49, list);
  ASSERT_EQ(list.size(), 2u);
  for (const auto& b : list) {
    EXPECT_EQ(b->kind, kind::twinBoss);
    EXPECT_EQ(b->image, Img::Boss49);
    EXPECT_EQ(b->x, 512);
    EXPECT_FLOAT_EQ(b->y, 160);
    EXPECT_EQ(b->hitPoints, 100);
    EXPECT_EQ(b->fireInterval, 7);
    EXPECT_EQ(b->bulletSpeed, 0);
    EXPECT_EQ(b->fires, 1);
    EXPECT_EQ(b->imageAngleOffset, 180);
    EXPECT_FLOAT_EQ(b->orbitRadiusX, 100 * 1.6f * 1.6f);  // 256 at 1024 x 768
    EXPECT_FLOAT_EQ(b->orbitRadiusY, 15 * 1.6f * 1.6f);
  }
  // Opposite orbit speeds make the two bosses swing as mirror images.
  EXPECT_FLOAT_EQ(list[0]->orbitSpeed, -1.5f);
  EXPECT_FLOAT_EQ(list[1]->orbitSpeed, 1.5f);

  // Both start below the anchor, then swing in opposite directions.
  for (auto& b : list) run(arena, *b, 0, 0, 512, 700);
  // After frame 0 both are drawn straight below the anchor, offset by orbitRadiusY: 15 × 1.6 × 1.6
  // = 38.4.
  EXPECT_NEAR(list[0]->drawX, 512, 1e-3);
  EXPECT_NEAR(list[0]->drawY, 160 + 38.4f, 1e-3);
  EXPECT_NEAR(list[1]->drawY, 160 + 38.4f, 1e-3);
  for (auto& b : list) run(arena, *b, 51, 60, 512, 700);
  EXPECT_GT(list[0]->drawX, 512);
  EXPECT_LT(list[1]->drawX, 512);
  // Mirror image: each is the same distance from the anchor's x, to within 1e-3.
  EXPECT_NEAR(list[0]->drawX - 512, 512 - list[1]->drawX, 1e-3);
  EXPECT_EQ(list[0]->x, 512);  // the anchor never moves
  // It faces the screen centre from where it was drawn.
  const float fromX = list[0]->drawX, fromY = list[0]->drawY;
  run(arena, *list[0], 61, 61, 512, 700);
  // The facing is the bearing from the previous drawn point to the screen centre at (512, 384).
  EXPECT_FLOAT_EQ(list[0]->facing, pointBearing(fromX, fromY, 512, 384));
}

TEST(Bosses, TwinBossFiresDownForAWhileThenPausesAndNeverFiresAFan) {
  Arena arena;
  EnemyList list;
  addBosses(arena.ctx, 49, list);
  enemy& boss = *list[0];
  // The arena's default difficulty is 1; the log covers frames 0 to 2100.
  const ShotLog log = run(arena, boss, 0, 2100, 512, 700);
  int longestPause = 0, previous = -1;
  for (const auto& [frame, shots] : log.byFrame) {
    ASSERT_EQ(shots.size(), 1u) << "frame " << frame;
    EXPECT_EQ(shots[0]->image, Img::Blob);
    EXPECT_FLOAT_EQ(shots[0]->bearing, 180);
    EXPECT_FLOAT_EQ(shots[0]->acceleration, 0.03f);
    EXPECT_EQ(shots[0]->speed, 0);
    // The pause is the largest gap between two consecutive firing frames.
    if (previous >= 0) longestPause = std::max(longestPause, frame - previous);
    previous = frame;
  }
  EXPECT_GE(log.byFrame.size(), 100u);
  EXPECT_GE(longestPause, 190);  // about 200 frames between the bursts of downward fire
}

TEST(Bosses, BigBossFiresAimedTriplesAndFourRingsPerCycle) {
  Arena arena;
  atDifficulty(arena.ctx.run, 3);
  EnemyList list;
  addBosses(arena.ctx, 50, list);
  ASSERT_EQ(list.size(), 1u);
  enemy& boss = *list[0];
  EXPECT_EQ(boss.kind, kind::bigBoss);
  EXPECT_EQ(boss.hitPoints, 450);
  EXPECT_EQ(boss.fireInterval, 5);
  EXPECT_FLOAT_EQ(boss.orbitRadiusX, 50 * 1.6f * 1.6f);
  EXPECT_EQ(boss.orbitAngle, 0);

  const float px = 200, py = 700;
  // Frames 101 to 900 hold two whole cycles of 400 frames.
  const ShotLog log = run(arena, boss, 0, 900, px, py);
  std::vector<int> ringFrames;
  for (const auto& [frame, shots] : log.byFrame) {
    // A 36-shot frame is a ring spaced 10 degrees apart, starting at bearing 0; any other firing
    // frame must be an aimed triple.
    if (shots.size() == 36) {
      ringFrames.push_back(frame);
      for (size_t i = 0; i < 36; ++i) {
        EXPECT_FLOAT_EQ(shots[i]->bearing, 10.0f * static_cast<float>(i));
        EXPECT_EQ(shots[i]->image, Img::BaddieBullet);
        EXPECT_FLOAT_EQ(shots[i]->speed, 2 * 1.6f);
      }
      continue;
    }
    ASSERT_EQ(shots.size(), 3u) << "frame " << frame;
    // Aim is taken from the anchor (x, y), not the drawn position. The two side shots, at -30 and
    // +30, come before the centre shot.
    const float aim = pointBearing(boss.x, boss.y, px, py);
    EXPECT_NEAR(shots[0]->bearing, aim - 30, 1e-3);
    EXPECT_NEAR(shots[1]->bearing, aim + 30, 1e-3);
    EXPECT_NEAR(shots[2]->bearing, aim, 1e-3);
    EXPECT_FLOAT_EQ(shots[2]->acceleration, 0.06f);
    EXPECT_EQ(shots[2]->image, Img::Blob);
  }
  // Four rings 50 frames apart in each 400-frame cycle: 350 to 500, then 750 to 900.
  EXPECT_EQ(ringFrames, (std::vector<int>{350, 400, 450, 500, 750, 800, 850, 900}));
}

TEST(WaveTweaks, WavesTwentyNineAndThirtyThreeRetuneFireIntervals) {
  Arena arena;
  // Each list holds a fourWay, a crawler and a shooter, all at interval 77, so a 77 afterwards
  // means the tweak left that enemy alone.
  auto make = [&] {
    EnemyList list;
    for (int k : {kind::fourWay, kind::crawler, kind::shooter}) {
      list.push_back(arena.make(k, Img::Fourway, 300, 300));
      list.back()->fireInterval = 77;
    }
    return list;
  };
  EnemyList w33 = make(), w29 = make(), w30 = make();
  applyWaveTweaks(33, w33);
  applyWaveTweaks(29, w29);
  applyWaveTweaks(30, w30);
  // Wave 33 sets fourWay to 40 and crawler to 30 and leaves shooter alone. Wave 29 changes only
  // fourWay, to 50, and wave 30 changes nothing.
  EXPECT_EQ(w33[0]->fireInterval, 40);
  EXPECT_EQ(w33[1]->fireInterval, 30);
  EXPECT_EQ(w33[2]->fireInterval, 77);
  EXPECT_EQ(w29[0]->fireInterval, 50);
  EXPECT_EQ(w29[1]->fireInterval, 77);
  EXPECT_EQ(w30[0]->fireInterval, 77);
}

}  // namespace
}  // namespace zen
