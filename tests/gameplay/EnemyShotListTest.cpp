// Shots in flight: where they are frame by frame, and how finished ones leave the enemy shot list.
#include "SessionFixture.h"
#include "core/Geometry.h"

namespace zen::test {
namespace {

class EnemyShotListTest : public SessionFixture {};

TEST_F(EnemyShotListTest, ShotsMoveAlongTheirBearing) {
  // At (100, 100), bearing 90, speed 2: (102, 100) when made, (104, 100) after one update.
  auto b = bullet2::Create(ctx, 100, 100, 2, Img::BaddieBullet, 90, 0, 1, 1);
  EXPECT_FLOAT_EQ(b->x, 102);
  EXPECT_FLOAT_EQ(b->y, 100);
  b->update(ctx);
  EXPECT_FLOAT_EQ(b->x, 104);
  EXPECT_FLOAT_EQ(b->y, 100);

  // Any bearing, accelerating: exactly the distance flown along the bearing from the origin.
  for (float bearing : {0.0f, 45.0f, 137.5f, 181.0f, 270.0f, 359.9f}) {
    auto s = bullet2::Create(ctx, 300, 200, 0.5f, Img::BaddieBullet, bearing, 0, 1, 1);
    s->acceleration = 0.06f;
    for (int i = 0; i < 40; ++i) {
      s->update(ctx);
      EXPECT_EQ(s->x, 300 + bearingDX(bearing, s->distance)) << bearing << " after " << i + 1;
      EXPECT_EQ(s->y, 200 + bearingDY(bearing, s->distance)) << bearing << " after " << i + 1;
    }
  }
}

TEST_F(EnemyShotListTest, FinishedShotsLeaveInOrderAndAreDrawnOnceMore) {
  bareWave(5);
  auto shot = [&](float x, float y, int fading, float life) {
    auto b = bullet2::Create(ctx, x, y, 1, Img::BaddieBullet, 90, fading, 1, 1);
    b->life = life;
    w().enemyShots.push_back(b);
    return b;
  };
  // Survivors between shots that leave the arena (x past 650) or fade out this frame.
  auto keep1 = shot(100, 100, 0, 20);
  shot(650, 120, 0, 20);
  shot(655, 140, 0, 20);
  auto keep2 = shot(120, 160, 0, 20);
  shot(140, 180, 1, 1);
  auto keep3 = shot(160, 400, 1, 30);
  frames(1);
  EXPECT_EQ(w().enemyShots, (BulletList{keep1, keep2, keep3}));
  EXPECT_EQ(images(gfx().lastFrame(), Img::BaddieBullet).size(), 6u);
  frames(1);
  EXPECT_EQ(images(gfx().lastFrame(), Img::BaddieBullet).size(), 3u);
}

}  // namespace
}  // namespace zen::test
