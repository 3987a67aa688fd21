/*
 * Checks how update moves and turns each kind of enemy. Homers chase the player, crawlers slide
 * along an edge, bouncers reflect at the arena edges, skimmers wrap, and orbiters and circlers
 * place a drawn point around an anchor. The step helper sets the wave frame and runs one update,
 * throwing away any bullets. Expected positions are worked at factor 1.6, the 1024 x 768 arena.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Geometry.h"
#include "gameplay/enemies/Arena.h"

namespace zen {
namespace {

using test::Arena;

// One movement frame after the enemies are under way.
void step(Arena& arena, enemy& e, float px, float py, int frame = 60) {
  // The default frame of 60 is past the early frames on which enemies hold still.
  arena.atWaveFrame(frame);
  BulletList shots;
  e.update(arena.ctx, px, py, shots);
}

// Each case gives a start position and a player position, with the expected moveAngle and
// one-frame shift. The shifts show that moveAngle 180 moves toward +x, 0 toward −x, 90 toward −y
// and 270 toward +y.
TEST(EnemyMovement, CrawlersSlideAlongTheirEdgeTowardThePlayer) {
  struct Case {
    const char* name;
    float x, y, px, py;
    float moveAngle, dx, dy;
  };
  // 1024 x 768: speed 1 is 1.6 display pixels on both axes.
  const Case cases[] = {
      {"top, player right", 500, 15, 600, 400, 180, 1.6f, 0},
      {"top, player straight below", 500, 15, 500, 400, 180, 0, 0},
      {"bottom, player left", 500, 753, 400, 300, 0, -1.6f, 0},
      {"left, player above", 15, 300, 500, 200, 90, 0, -1.6f},
      {"right, player below", 1009, 300, 500, 400, 270, 0, 1.6f},
      {"top-left corner takes the top rule", 15, 15, 600, 600, 180, 1.6f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    auto e = arena.make(kind::crawler, Img::Crawler1, c.x, c.y, 1);
    step(arena, *e, c.px, c.py);
    EXPECT_FLOAT_EQ(e->moveAngle, c.moveAngle);
    EXPECT_FLOAT_EQ(e->facing, c.moveAngle);
    EXPECT_NEAR(e->x - c.x, c.dx, 1e-4);
    EXPECT_NEAR(e->y - c.y, c.dy, 1e-4);
  }
}

TEST(EnemyMovement, CrawlerFacesItsStartBearingFirstAndFiresStraightDownFromTheTop) {
  Arena arena;
  // Built with Create, not make, so the crawler starts with a bearing toward the screen centre
  // (512, 384), not toward the player.
  auto e = enemy::Create(arena.ctx, {.x = 500,
                                     .y = 15,
                                     .bearing = pointBearing(500, 15, 512, 384),
                                     .image = Img::Crawler1,
                                     .kind = kind::crawler,
                                     .fires = 1,
                                     .speed = 1,
                                     .speedY = 1,
                                     .bulletSpeed = 2});
  e->setWeapon(1, Img::BaddieBullet, Img::BaddieBullet);
  step(arena, *e, 500, 400, 0);
  // On frame 0 the crawler faces its start bearing rather than the player at (500, 400).
  EXPECT_FLOAT_EQ(e->facing, pointBearing(500, 15, 512, 384));
  step(arena, *e, 500, 400, 51);
  BulletList shots;
  arena.atWaveFrame(101);
  e->update(arena.ctx, 500, 400, shots);
  ASSERT_EQ(shots.size(), 1u);
  // From the top edge, with the player straight below, it fires at bearing 180 and does not slide,
  // so x stays 500.
  EXPECT_FLOAT_EQ(shots[0]->bearing, 180);
  EXPECT_FLOAT_EQ(e->x, 500);
}

TEST(EnemyMovement, BouncersReflectAtTheEdgesAndSpin) {
  struct Case {
    const char* name;
    int kind;
    Img image;
    float x, y, vx, vy;
    float wantX, wantY, wantVx, wantVy;
  };
  // speed and speedY are velocities scaled by 1.6. The spiky ball would reach 6 − 3.2 = 2.8, so it
  // is held at 5 and vx flips. The asteroid would reach 1021.2, so it is held at 1019 while y
  // moves to 300 − 1.6 = 298.4. The shurikens would reach 4.4 and 763.6, so they are held at 5 and
  // 763.
  const Case cases[] = {
      {"spiky ball off the left", kind::spikyBall, Img::SpikyBall, 6, 300, -2, 0.5f, 5, 300.8f, 2, 0.5f},
      {"asteroid off the right", kind::asteroid, Img::Asteroid1, 1018, 300, 2, -1, 1019, 298.4f, -2, -1},
      {"shuriken off the top", kind::shuriken, Img::Shuriken, 500, 6, 1, -1, 501.6f, 5, 1, 1},
      {"shuriken off the bottom", kind::shuriken, Img::Shuriken, 500, 762, 1, 1, 501.6f, 763, 1, -1},
      {"in open space", kind::asteroid, Img::Asteroid1, 500, 300, 1, 1, 501.6f, 301.6f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    auto e = enemy::Create(
        arena.ctx,
        {.x = c.x, .y = c.y, .bearing = 30, .image = c.image, .kind = c.kind, .speed = c.vx, .speedY = c.vy});
    step(arena, *e, 0, 0);
    EXPECT_NEAR(e->x, c.wantX, 1e-3);
    EXPECT_NEAR(e->y, c.wantY, 1e-3);
    EXPECT_FLOAT_EQ(e->speed, c.wantVx);
    EXPECT_FLOAT_EQ(e->speedY, c.wantVy);
    // Every bouncer also spins 5 degrees, from 30 to 35.
    EXPECT_FLOAT_EQ(e->moveAngle, 35);
    EXPECT_FLOAT_EQ(e->facing, 35);
  }
}

TEST(EnemyMovement, SkimmerWrapsFromTheRightEdgeAndCirclesItsDrawnPoint) {
  Arena arena;
  auto e = arena.make(kind::skimmer, Img::Orbiter1, 1016, 120, 2, 1);
  e->facing = 90;
  // The skimmer moves 2 unscaled pixels a frame: 1016 becomes 1018.
  step(arena, *e, 0, 0, 0);  // skimmers drift even on the first frames
  EXPECT_FLOAT_EQ(e->x, 1018);
  step(arena, *e, 0, 0, 1);
  // Past the right edge it reappears at −10.
  EXPECT_FLOAT_EQ(e->x, -10);  // the arena clamp then puts it at 5
  step(arena, *e, 0, 0, 60);
  EXPECT_FLOAT_EQ(e->x, -8);
  // Once under way, facing turns by the speed 2 each frame, from 90 to 92, and the drawn point
  // sits 15 × 1.6 = 24 pixels out along the old facing of 90.
  EXPECT_FLOAT_EQ(e->facing, 92);  // turns by its speed once under way
  EXPECT_NEAR(e->drawX, -8 + 15 * 1.6f * cosDeg(90), 1e-4);
  EXPECT_NEAR(e->drawY, 120 + 15 * 1.6f * sinDeg(90), 1e-4);
}

TEST(EnemyMovement, HomersFacingRulesAndSpins) {
  Arena arena;
  const float px = 800, py = 100;
  auto grunt = arena.make(kind::grunt, Img::Grunt2, 300, 300, 1);
  auto fourWay = arena.make(kind::fourWay, Img::Fourway, 300, 300, 1);
  auto spinner = arena.make(kind::spinner, Img::Spinner, 300, 300, 1);
  spinner->setSpinRate(13);
  auto spreader = arena.make(kind::spreader, Img::Spreader, 300, 300, 2);
  // Every enemy starts with facing 10 so each kind's turning rule shows.
  for (auto* e : {grunt.get(), fourWay.get(), spinner.get(), spreader.get()}) e->facing = 10;
  for (auto* e : {grunt.get(), fourWay.get(), spinner.get(), spreader.get()}) step(arena, *e, px, py);

  const float bearing = pointBearing(300, 300, px, py);
  EXPECT_FLOAT_EQ(grunt->facing, bearing);
  // The grunt moves 1.6 along its bearing, which is measured with a 90-degree offset in the cos
  // and sin terms.
  EXPECT_NEAR(grunt->x, 300 + 1.6f * cosDeg(bearing - 90), 1e-4);
  EXPECT_NEAR(grunt->y, 300 + 1.6f * sinDeg(bearing - 90), 1e-4);
  // Facings of 0 for the four-way and 10 + 13 = 23 for the spinner show how each updates. The
  // spreader turns by its speed 2, from 10 to 12, and stays in place.
  EXPECT_FLOAT_EQ(fourWay->facing, 0);
  EXPECT_FLOAT_EQ(spinner->facing, 23);
  EXPECT_NE(spinner->x, 300);
  EXPECT_FLOAT_EQ(spreader->facing, 12);
  EXPECT_EQ(spreader->x, 300);
  EXPECT_EQ(spreader->y, 300);
}

TEST(EnemyMovement, OrbitGruntCirclesItsHomingAnchorAndFacesFromItsDrawnPoint) {
  Arena arena;
  auto e = arena.make(kind::orbitGrunt, Img::Grunt5, 300, 300, 0.5f);
  // The radius of 10 × 1.6 = 16 puts the drawn point 16 × 1.6 = 25.6 from the anchor.
  e->setOrbit(arena.ctx, 4, 10 * arena.ctx.scaleX, 10 * arena.ctx.scaleY);
  step(arena, *e, 900, 300, 0);
  EXPECT_FLOAT_EQ(e->orbitAngle, 0);  // the angle only turns once under way
  EXPECT_NEAR(e->drawX, 300 + 25.6f, 1e-3);
  // Facing is taken from the drawn point as it stood before this update.
  const float facingFrom = pointBearing(e->drawX, e->drawY, 900, 300);
  step(arena, *e, 900, 300);
  EXPECT_FLOAT_EQ(e->facing, facingFrom);
  // Under way, the orbit angle turns by 4 × 1.6 = 6.4 a frame.
  EXPECT_FLOAT_EQ(e->orbitAngle, 4 * 1.6f);
  EXPECT_NEAR(std::hypot(e->drawX - e->x, e->drawY - e->y), 25.6f, 1e-3);
}

TEST(EnemyMovement, CirclerWobblesRoundTheCentreAndIgnoresWhereItStarted) {
  Arena arena;
  auto e = arena.make(kind::circler, Img::Orbiter1, 15, 400, 0.4f, 1);
  // The circler's speed 0.4 is used elsewhere; here the anchor ends up 15 × 1.6 = 24 from the
  // centre (512, 384), whatever its start at (15, 400), and its drawn point 180 × 1.6 = 288 out
  // from the anchor.
  e->setOrbit(arena.ctx, 0.5f, 180, 180);
  e->moveAngle = 0;
  step(arena, *e, 100, 100);
  // moveAngle goes from 0 to 5 in one frame, and the orbit angle from 0 to 0.5 × 1.6 = 0.8.
  EXPECT_FLOAT_EQ(e->moveAngle, 5);
  EXPECT_NEAR(std::hypot(e->x - 512, e->y - 384), 15 * 1.6f, 1e-3);
  EXPECT_NEAR(std::hypot(e->drawX - e->x, e->drawY - e->y), 180 * 1.6f, 1e-2);
  EXPECT_FLOAT_EQ(e->orbitAngle, 0.8f);
  // Unlike the orbit grunt, the circler faces the player from its anchor.
  EXPECT_FLOAT_EQ(e->facing, pointBearing(e->x, e->y, 100, 100));
}

TEST(EnemyMovement, NothingMovesBetweenFrameTwoAndFortyNine) {
  Arena arena;
  auto skimmer = arena.make(kind::skimmer, Img::Orbiter1, 300, 100, 2);
  auto ball = arena.make(kind::spikyBall, Img::SpikyBall, 300, 300, 2);
  // Across frames 2–49 neither the skimmer, which drifted on frames 0 and 1, nor the ball moves at
  // all.
  for (int f = 2; f <= 49; ++f) {
    step(arena, *skimmer, 0, 0, f);
    step(arena, *ball, 0, 0, f);
  }
  EXPECT_EQ(skimmer->x, 300);
  EXPECT_EQ(ball->x, 300);
}

}  // namespace
}  // namespace zen
