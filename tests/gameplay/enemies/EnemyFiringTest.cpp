/*
 * Checks the frame timing of enemy update and the bullets and sounds each firing kind produces.
 * Before every update the test sets the wave frame with atWaveFrame. The frames checked are:
 * facing the player on frames 0 and 1, standing still until 50, moving from 51, firing from 101,
 * and generators releasing from 151. The firing counters are driven through setWeapon's interval
 * and traced frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "gameplay/enemies/Arena.h"

namespace zen {
namespace {

using test::Arena;

TEST(EnemyFrames, FacesAtOnceStandsStillUntil51FiresFrom101) {
  Arena arena;
  auto e = arena.make(kind::shooter, Img::Grunt3, 200, 200, 0.5f, 1);
  e->setWeapon(1, Img::BaddieBullet, Img::BaddieBullet);
  const float px = 500, py = 600;
  // This is the bearing from the start point, which is where the enemy still stands on frames 0
  // and 1.
  const float toPlayer = pointBearing(200, 200, px, py);
  BulletList shots;
  int firstShotFrame = -1;
  for (int f = 0; f <= 120; ++f) {
    arena.atWaveFrame(f);
    const float x0 = e->x, y0 = e->y;
    e->update(arena.ctx, px, py, shots);
    if (f <= 1) {
      EXPECT_FLOAT_EQ(e->facing, toPlayer) << "frame " << f;
    }
    if (f <= 50) {
      EXPECT_EQ(e->x, x0) << "frame " << f;
      EXPECT_EQ(e->y, y0) << "frame " << f;
    }
    if (f == 51) {
      // On frame 51 the enemy takes one step of 0.5 × 1.6 = 0.8 pixels.
      EXPECT_NEAR(std::hypot(e->x - x0, e->y - y0), 0.5f * arena.ctx.scaleX, 1e-4);
    }
    if (firstShotFrame < 0 && !shots.empty()) firstShotFrame = f;
  }
  // With interval 1 the first bullet comes on frame 101, the first frame on which firing is
  // allowed.
  EXPECT_EQ(firstShotFrame, 101);
}

TEST(EnemyFrames, GeneratorsReleaseFrom151AndCountLostReleases) {
  Arena arena;
  auto gen = arena.make(kind::gruntGenerator, Img::Generator, 300, 300);
  gen->setWeapon(2, Img::Blob, Img::BaddieBullet);
  gen->releaseLimit = 5;
  std::vector<int> released;
  for (int f = 145; f <= 200; ++f) {
    arena.atWaveFrame(f);
    // generatorTick returns 1 only on a frame where a child is actually released.
    if (gen->generatorTick(arena.ctx) == 1) released.push_back(f);
  }
  // Due on 146, 148, 150 (lost before 151), then 152 and 154, then the limit is reached.
  EXPECT_EQ(released, (std::vector<int>{152, 154}));
  // Lost releases still count, so the limit of 5 is reached after two real releases.
  EXPECT_EQ(gen->releaseCount, 5);
}

// One firing kind's expected output. bearings lists each bullet's bearing in firing order,
// fromDrawn picks the drawn position over the anchor as the origin, and scale is multiplied by
// ctx.scaleX to give drawScaleX.
struct PatternCase {
  const char* name;
  int kind;
  Img image;
  Img bullet;
  bool fromDrawn;
  std::vector<float> bearings;  // empty: computed per case below
  float scale;
  int r, g, b;
  float acceleration;
};

// Every firing kind fires once with facing 40 from anchor (300, 300), drawn position (320, 310),
// at a player straight above the anchor.
TEST(EnemyFiring, EachPatternFiresItsBulletsAlongItsBearings) {
  // The player is straight above the anchor, so the bearing from the anchor is 0, which the ring
  // shooter uses. The circler aims from the drawn point (320, 310) instead.
  const float px = 300, py = 100;
  const float fromDrawn = pointBearing(320, 310, px, py);
  // All bearings are worked from facing 40. The spreader adds ±15 and ±30, the three-way kinds add
  // ±45, and the four-way and spinner step by 90. The skimmer's 180 does not depend on facing.
  const PatternCase cases[] = {
      {"spreader", kind::spreader, Img::Spreader, Img::BaddieBullet, false, {40, 25, 10, 55, 70}, 1, 255, 255, 255, 0},
      {"threeWay", kind::threeWay, Img::Threeway, Img::BaddieBullet, false, {40, -5, 85}, 1, 255, 255, 255, 0},
      {"laserCrawler",
       kind::laserCrawler,
       Img::LaserCrawler1,
       Img::BaddieBullet,
       false,
       {40, -5, 85},
       1,
       255,
       255,
       255,
       0},
      {"tripleRing", kind::tripleRing, Img::TripleRing, Img::Ringshot, false, {40, -5, 85}, 0.33f, 255, 255, 255, 0},
      {"fourWay", kind::fourWay, Img::Fourway, Img::Rocket, false, {40, 130, 220, 310}, 1, 255, 255, 255, 0},
      {"spinner", kind::spinner, Img::Spinner, Img::BaddieBullet, false, {40, 130, 220, 310}, 1, 255, 255, 255, 0},
      {"circler", kind::circler, Img::Orbiter1, Img::Blob, true, {fromDrawn}, 0.5f, 0, 150, 50, 0},
      {"ringShooter", kind::ringShooter, Img::Orbiter2, Img::Ringshot, false, {0}, 0.33f, 255, 255, 255, 0},
      {"skimmer", kind::skimmer, Img::Orbiter1, Img::Blob, true, {180}, 0.5f, 0, 150, 50, 0.03f},
      {"shooter", kind::shooter, Img::Grunt3, Img::BaddieBullet, false, {40}, 1, 255, 255, 255, 0},
      {"crawler", kind::crawler, Img::Crawler1, Img::BaddieBullet, false, {40}, 1, 255, 255, 255, 0},
      {"gunner", kind::gunner, Img::Grunt4, Img::BaddieBullet, false, {40}, 1, 255, 255, 255, 0},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    auto e = arena.make(c.kind, c.image, 300, 300, 1, 1);
    e->drawX = 320;
    e->drawY = 310;
    e->facing = 40;
    e->setWeapon(1, c.bullet, Img::BaddieBullet);
    // Frame 101 is the first firing frame, and with interval 1 the shot comes on this very update.
    arena.atWaveFrame(101);
    BulletList shots;
    e->update(arena.ctx, px, py, shots);
    ASSERT_EQ(shots.size(), c.bearings.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      const bullet2& b = *shots[i];
      EXPECT_NEAR(b.bearing, c.bearings[i], 1e-3) << "bullet " << i;
      EXPECT_EQ(b.originX, c.fromDrawn ? 320 : 300);
      EXPECT_EQ(b.originY, c.fromDrawn ? 310 : 300);
      EXPECT_EQ(b.image, c.bullet);
      EXPECT_FLOAT_EQ(b.drawScaleX, c.scale * arena.ctx.scaleX);
      EXPECT_EQ(b.red, c.r);
      EXPECT_EQ(b.green, c.g);
      EXPECT_EQ(b.blue, c.b);
      EXPECT_FLOAT_EQ(b.acceleration, c.acceleration);
      // Every bullet moves at 2 scaled by 1.6, which is 3.2 pixels a frame.
      EXPECT_FLOAT_EQ(b.speed, 2 * arena.ctx.scaleX);
      EXPECT_EQ(b.fading, 0);
    }
    // Each shot cuts the previous shot sound on the enemy channel.
    ASSERT_FALSE(arena.audio().plays().empty());
    EXPECT_EQ(arena.audio().plays().back().channel, 2);
    EXPECT_EQ(arena.audio().soundPath(arena.audio().plays().back().sound), "Sounds/bshot.wav");
  }
}

// The sparks start 30 unscaled pixels from the anchor, at whole-degree bearings from 0 to 359.
TEST(EnemyFiring, ElectrodeThrowsElevenFadingSparksFromThirtyPixelsOut) {
  Arena arena;
  auto e = arena.make(kind::electrode, Img::Electrode1, 300, 300, 1, 1);
  e->setWeapon(1, Img::Zap, Img::BaddieBullet);
  arena.atWaveFrame(101);
  BulletList shots;
  e->update(arena.ctx, 500, 500, shots);
  ASSERT_EQ(shots.size(), 11u);
  for (const auto& b : shots) {
    EXPECT_EQ(b->fading, 1);
    EXPECT_EQ(b->distance, 30);
    EXPECT_EQ(b->bearing, static_cast<int>(b->bearing));
    EXPECT_GE(b->bearing, 0);
    EXPECT_LE(b->bearing, 359);
    EXPECT_NEAR(std::hypot(b->x - 300, b->y - 300), 30, 1e-3);
    EXPECT_EQ(b->image, Img::Zap);
  }
  EXPECT_EQ(arena.audio().soundPath(arena.audio().plays().back().sound), "Sounds/Electric.wav");
}

TEST(EnemyFiring, NoShotSoundWhenSoundIsOff) {
  Arena arena;
  // With sound off the shot is still fired, but nothing is played.
  arena.ctx.settings.soundOn = 0;
  auto e = arena.make(kind::shooter, Img::Grunt3, 300, 300, 1, 1);
  e->setWeapon(1, Img::BaddieBullet, Img::BaddieBullet);
  arena.atWaveFrame(101);
  BulletList shots;
  e->update(arena.ctx, 500, 500, shots);
  EXPECT_EQ(shots.size(), 1u);
  EXPECT_TRUE(arena.audio().plays().empty());
}

// Runs update once per frame from `from` to `to` inclusive, with the player fixed at (500, 500),
// and lists the frames on which the shot list grew.
std::vector<int> firingFrames(Arena& arena, enemy& e, int from, int to) {
  std::vector<int> frames;
  BulletList shots;
  for (int f = from; f <= to; ++f) {
    arena.atWaveFrame(f);
    const size_t before = shots.size();
    e.update(arena.ctx, 500, 500, shots);
    if (shots.size() > before) frames.push_back(f);
  }
  return frames;
}

TEST(EnemyFiring, RingShooterFiresBurstsOfFiveThenWaitsAnInterval) {
  Arena arena;
  auto e = arena.make(kind::ringShooter, Img::Orbiter2, 300, 300, 0, 1);
  e->setWeapon(20, Img::Ringshot, Img::BaddieBullet);
  // The counter reaches 20 on frame 120; five frames of shots, then it counts a full 20 again.
  EXPECT_EQ(firingFrames(arena, *e, 101, 170),
            (std::vector<int>{120, 121, 122, 123, 124, 144, 145, 146, 147, 148, 168, 169, 170}));
}

TEST(EnemyFiring, IntervalZeroFiresOnEveryFiringFrame) {
  Arena arena;
  auto e = arena.make(kind::gunner, Img::Grunt4, 300, 300, 0, 1);
  e->setWeapon(0, Img::BaddieBullet, Img::BaddieBullet);
  // Frames 98–100 come before firing is allowed. From 101 on, interval 0 gives a shot on every
  // frame.
  EXPECT_EQ(firingFrames(arena, *e, 98, 104), (std::vector<int>{101, 102, 103, 104}));
}

TEST(EnemyFiring, NonFiringKindsNeverShoot) {
  Arena arena;
  auto e = arena.make(kind::grunt, Img::Grunt2, 300, 300, 0, 0);
  e->setWeapon(1, Img::BaddieBullet, Img::BaddieBullet);
  EXPECT_TRUE(firingFrames(arena, *e, 0, 300).empty());
  // Across 301 frames a non-firing grunt fires nothing and leaves bossClock at 0.
  EXPECT_EQ(e->bossClock, 0);
}

}  // namespace
}  // namespace zen
