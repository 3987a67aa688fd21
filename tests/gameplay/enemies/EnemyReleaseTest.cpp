/*
 * Checks how generators and launchers release children and on which calls their ticks fire, what
 * green mines look like and how they move, how hunters steer at rescuable figures and destroy
 * them, and how scatter clears the middle of the arena. Random releases are drawn many times so
 * each assertion holds for every draw. The Hunting fixture starts at wave frame 60 with four
 * figures and one hunter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/Geometry.h"
#include "gameplay/enemies/Arena.h"

namespace zen {
namespace {

using test::Arena;

TEST(Releases, ShurikenVelocitiesAreWholeNumbersWithinTheChildSpeedAndNeverZero) {
  Arena arena;
  auto gen = arena.make(kind::shurikenGenerator, Img::Generator, 400, 300);
  gen->childSpeed = 0.5f;
  // A child speed of 0.5 still gives shurikens a speed of exactly 1 on both axes, never 0.
  for (int i = 0; i < 50; ++i) {
    auto s = gen->releaseChild(arena.ctx);
    ASSERT_EQ(s->kind, kind::shuriken);
    EXPECT_EQ(s->speed, 1);
    EXPECT_EQ(s->speedY, 1);
  }
  gen->childSpeed = 3.9f;
  std::set<float> seen;
  // With 3.9, the 400 draws must cover every whole speed from ±1 to ±3 and nothing else.
  for (int i = 0; i < 400; ++i) {
    auto s = gen->releaseChild(arena.ctx);
    EXPECT_EQ(s->x, 400);
    EXPECT_EQ(s->y, 300);
    EXPECT_EQ(s->image, Img::Shuriken);
    EXPECT_EQ(s->fires, 0);
    EXPECT_EQ(s->hitPoints, 1);
    EXPECT_EQ(s->blendMode, kBlendAdditive);
    EXPECT_EQ(s->moveAngle, static_cast<int>(s->moveAngle));
    seen.insert(s->speed);
  }
  EXPECT_EQ(seen, (std::set<float>{-3, -2, -1, 1, 2, 3}));
}

TEST(Releases, GruntGeneratorsDropSpawnedGruntsNearby) {
  Arena arena;
  auto gen = arena.make(kind::gruntGenerator, Img::Generator, 400, 300);
  gen->childSpeed = 1.5f;
  // Each spawned grunt lands within 16 pixels of the generator on each axis.
  for (int i = 0; i < 200; ++i) {
    auto g = gen->releaseChild(arena.ctx);
    ASSERT_EQ(g->kind, kind::spawnedGrunt);
    EXPECT_EQ(g->image, Img::Grunt2);
    EXPECT_FLOAT_EQ(g->speed, 1.5f);
    EXPECT_EQ(g->imageAngleOffset, 180);
    EXPECT_EQ(g->blendMode, kBlendAdditive);
    EXPECT_LE(std::abs(g->x - 400), 16);  // half of grunt5's 32 pixels
    EXPECT_LE(std::abs(g->y - 300), 16);
  }
}

TEST(Releases, LaunchersTickEveryIntervalAndOnlyLaunchersAndGeneratorsCount) {
  Arena arena;
  auto launcher = arena.make(kind::launcher, Img::InvLauncher, 300, 300);
  launcher->setWeapon(3, Img::Blob, Img::BaddieBullet);
  std::vector<int> ticks;
  // launcherTick counts its own calls, not wave frames, and returns 1 on every third call.
  for (int f = 1; f <= 10; ++f)
    if (launcher->launcherTick(arena.ctx) == 1) ticks.push_back(f);
  EXPECT_EQ(ticks, (std::vector<int>{3, 6, 9}));

  // An interval of 0 never comes round: no flood of mines.
  launcher->setWeapon(0, Img::Blob, Img::BaddieBullet);
  // The counter is reset so the check of interval 0 starts from zero.
  launcher->fireCounter = 0;
  for (int f = 0; f < 100; ++f) EXPECT_EQ(launcher->launcherTick(arena.ctx), 0);

  auto shooter = arena.make(kind::shooter, Img::Grunt3, 300, 300);
  shooter->setWeapon(1, Img::BaddieBullet, Img::BaddieBullet);
  arena.atWaveFrame(500);
  // For a shooter at frame 500 both ticks return 0, and neither touches its firing counter.
  EXPECT_EQ(shooter->generatorTick(arena.ctx), 0);
  EXPECT_EQ(shooter->launcherTick(arena.ctx), 0);
  EXPECT_EQ(shooter->fireCounter, 0);  // its firing counter is left alone
  EXPECT_EQ(launcher->generatorTick(arena.ctx), 0);
}

TEST(Releases, GreenMinesAreGreenAdditiveHomingGrunts) {
  Arena arena;
  auto mine = enemy::greenMine(arena.ctx, 120, 130, 2.5f);
  EXPECT_EQ(mine->kind, kind::grunt);
  EXPECT_EQ(mine->image, Img::BaddieBullet);
  EXPECT_EQ(mine->x, 120);
  EXPECT_EQ(mine->y, 130);
  EXPECT_FLOAT_EQ(mine->speed, 2.5f);
  EXPECT_EQ(mine->imageAngleOffset, 90);
  EXPECT_EQ(mine->blendMode, kBlendAdditive);
  EXPECT_EQ(std::make_tuple(mine->red, mine->green, mine->blue), std::make_tuple(0, 255, 0));
  EXPECT_EQ(mine->hitPoints, 1);
  EXPECT_EQ(mine->fires, 0);
  arena.atWaveFrame(60);
  BulletList shots;
  mine->update(arena.ctx, 120, 500, shots);
  // At frame 60, with the player straight below, the mine moves 2.5 × 1.6 = 4 pixels down.
  EXPECT_NEAR(mine->y, 130 + 2.5f * 1.6f, 1e-4);
}

// The fixture sets the frame to 60 before creating anything. It makes four figures with
// rescuable::Create, then a hunter with speed 0.5 and mineSpeed 2.
class Hunting : public ::testing::Test {
 protected:
  void SetUp() override {
    arena.atWaveFrame(60);
    for (int i = 0; i < 4; ++i) figures.push_back(rescuable::Create(arena.ctx));
    hunter = arena.make(kind::hunter, Img::Grunt8, 300, 300, 0.5f);
    hunter->mineSpeed = 2;
  }
  Arena arena;
  RescuableList figures;
  std::shared_ptr<enemy> hunter;
};

TEST_F(Hunting, SteersAtItsFigureAndPicksANewOneWhenItIsGone) {
  // pickTarget sets both target and targetIndex, and targetIndex must point at the same figure in
  // the list.
  hunter->pickTarget(arena.ctx, figures);
  auto first = hunter->target;
  ASSERT_TRUE(first);
  EXPECT_EQ(figures[hunter->targetIndex], first);

  hunter->hunt(arena.ctx, figures, 0, 0);
  EXPECT_EQ(hunter->target, first);
  EXPECT_FLOAT_EQ(hunter->facing, pointBearing(300, 300, first->x, first->y));
  // One hunt step moves 0.5 × 1.6 = 0.8 pixels toward the target.
  EXPECT_NEAR(std::hypot(hunter->x - 300, hunter->y - 300), 0.5f * 1.6f, 1e-4);

  // Collected by the player: the next step picks another figure from the list.
  figures.erase(std::find(figures.begin(), figures.end(), first));
  hunter->hunt(arena.ctx, figures, 0, 0);
  ASSERT_TRUE(hunter->target);
  EXPECT_NE(hunter->target, first);
  EXPECT_NE(std::find(figures.begin(), figures.end(), hunter->target), figures.end());

  // None left: straight at the player.
  figures.clear();
  const float x = hunter->x, y = hunter->y;
  hunter->hunt(arena.ctx, figures, 900, 700);
  // With no figures left the target is cleared, and the hunter faces the player from where it
  // stood.
  EXPECT_FALSE(hunter->target);
  EXPECT_FLOAT_EQ(hunter->facing, pointBearing(x, y, 900, 700));
}

TEST_F(Hunting, DestroysTheFigureItTouchesAndTurnsToAnother) {
  hunter->pickTarget(arena.ctx, figures);
  auto victim = hunter->target;
  // The figure is moved 3 pixels from the hunter on each axis so the two boxes touch.
  victim->x = hunter->x + 3;  // within the figure's box
  victim->y = hunter->y - 3;
  hunter->hunt(arena.ctx, figures, 0, 0);
  // The touched figure is removed from the list, an explosion plays on channel 6, and a new target
  // is picked.
  EXPECT_EQ(figures.size(), 3u);
  EXPECT_EQ(std::find(figures.begin(), figures.end(), victim), figures.end());
  ASSERT_TRUE(hunter->target);
  EXPECT_NE(hunter->target, victim);
  ASSERT_FALSE(arena.audio().plays().empty());
  EXPECT_EQ(arena.audio().plays().back().channel, 6);
  EXPECT_EQ(arena.audio().soundPath(arena.audio().plays().back().sound), "Sounds/Explosion2.wav");
}

TEST_F(Hunting, WaitsUntilUnderWayAndOnlyHuntersHunt) {
  arena.atWaveFrame(50);
  // At frame 50 the hunter neither moves nor picks a target.
  hunter->hunt(arena.ctx, figures, 0, 0);
  EXPECT_EQ(hunter->x, 300);
  EXPECT_FALSE(hunter->target);

  arena.atWaveFrame(60);
  auto grunt = arena.make(kind::grunt, Img::Grunt2, figures[0]->x, figures[0]->y);
  // A grunt placed right on a figure destroys nothing, because hunt acts only for hunters.
  grunt->hunt(arena.ctx, figures, 0, 0);
  EXPECT_EQ(figures.size(), 4u);
}

TEST(Scatter, RespawnMovesMostEnemiesOutwardAndClearsMines) {
  Arena arena;
  const int stay[] = {kind::crawler, kind::laserCrawler, kind::circler, kind::skimmer, kind::twinBoss, kind::bigBoss};
  EnemyList list;
  for (int k : stay) list.push_back(arena.make(k, Img::Orbiter1, 512, 384));
  for (int i = 0; i < 30; ++i) list.push_back(arena.make(kind::grunt, Img::Grunt2, 512, 384));
  list.push_back(arena.make(kind::spawnedGrunt, Img::Grunt2, 512, 384));
  list.push_back(enemy::greenMine(arena.ctx, 512, 384, 1));
  list.push_back(enemy::greenMine(arena.ctx, 100, 100, 1));

  // Both green mines are removed, leaving 6 + 31 enemies. The six kinds that stay are not moved.
  scatter(arena.ctx, list);
  ASSERT_EQ(list.size(), 6u + 31u);
  for (const auto& e : list) {
    EXPECT_NE(e->image, Img::BaddieBullet);
    const bool stays = std::find(std::begin(stay), std::end(stay), e->kind) != std::end(stay);
    if (stays) {
      EXPECT_EQ(e->x, 512);
      EXPECT_EQ(e->y, 384);
    } else {
      // The middle region is the centre third of 1024 x 768 on each axis: 341–682 across and
      // 256–512 down. Every scattered enemy must end outside it.
      const bool middle = e->x > 341 && e->x < 682 && e->y > 256 && e->y < 512;
      EXPECT_FALSE(middle) << e->x << "," << e->y;
    }
  }
}

}  // namespace
}  // namespace zen
