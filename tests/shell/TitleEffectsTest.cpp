// The streaks and sparks of the title screen's fountains and centre fan.
#include "gameplay/GameFixture.h"
#include "shell/Particle2D.h"
#include "shell/TitleBullet.h"

namespace zen::test {
namespace {

using TitleEffectsTest = GameFixture;

TEST_F(TitleEffectsTest, TitleBulletFliesFromItsOriginAlongAnAngleFromTheXAxis) {
  auto b = bullet::Create({.originX = 100,
                           .originY = 200,
                           .angle = 270,
                           .speed = 10,
                           .image = Img::Blob,
                           .alpha = 0.5f,
                           .r = 255,
                           .g = 0,
                           .b = 100,
                           .sizeY = 0.1f,
                           .distance = 3.5f});
  // One update moves the bullet by speed plus distance along the angle: 10 + 3.5 = 13.5 here. The
  // second bullet, with no distance given, moves exactly its speed of 1.
  b->update();
  EXPECT_NEAR(b->x, 100, 1e-4);
  EXPECT_NEAR(b->y, 200 - 13.5f, 1e-4);  // angle 270 is straight up
  auto right = bullet::Create({.originX = 100, .originY = 200, .angle = 0, .speed = 1, .image = Img::Blob});
  right->update();
  EXPECT_NEAR(right->x, 101, 1e-5);

  // The cases show a margin of 10 around the 640 by 480 screen that must be strictly passed. The x
  // values 650.5 and -10.5 and the y value 490.5 count as off, while 650 and -10 do not.
  const std::pair<std::pair<float, float>, int> offCases[] = {
      {{650.5f, 10}, 1}, {{650, 10}, 0}, {{-10.5f, 10}, 1}, {{10, -10}, 0}, {{10, 490.5f}, 1}};
  for (auto [pos, expected] : offCases) {
    b->x = pos.first;
    b->y = pos.second;
    EXPECT_EQ(b->offScreen(640, 480), expected) << pos.first << "," << pos.second;
  }
}

TEST_F(TitleEffectsTest, ClusteredTitleBulletDrawsFourWhiteAndOnePinkImage) {
  auto b = bullet::Create({.originX = 300,
                           .originY = 50,
                           .angle = 90,
                           .speed = 12,
                           .image = Img::Blob,
                           .sizeY = 0.1f,
                           .distance = 1.5f,
                           .cluster = 1});
  b->update();
  b->draw(ctx);
  // A clustered bullet draws five images, all turned by the bullet's angle and placed at fixed
  // offsets from its position.
  ASSERT_EQ(drawn().size(), 5u);
  const std::pair<float, float> offsets[] = {{-20, 10}, {20, 10}, {-10, -15}, {10, -15}, {0, -30}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(drawn()[i].x, b->x + offsets[i].first, 1e-4);
    EXPECT_NEAR(drawn()[i].y, b->y + offsets[i].second, 1e-4);
    EXPECT_FLOAT_EQ(drawn()[i].state.rotation, 90);
  }
  // Image index 3, one of the first four, is white. The fifth image is the pink one, with green 0
  // and blue 100.
  EXPECT_EQ(drawn()[3].state.g, 255);
  EXPECT_EQ(drawn()[4].state.g, 0);
  EXPECT_EQ(drawn()[4].state.b, 100);
}

TEST_F(TitleEffectsTest, Particle2DFallsUnderGravity) {
  auto p = particle2D::Create({.x = 10,
                               .y = 20,
                               .vx = 1.5f,
                               .vy = -10,
                               .gravity = 0.1f,
                               .alpha = 0.7f,
                               .image = Img::Blob,
                               .sizeX = 0.1f,
                               .sizeY = 0.1f,
                               .r = 200,
                               .g = 0,
                               .b = 100});
  p->update();
  // Gravity is added to the vertical speed before the move: vy = -10 + 0.1 = -9.9, so y = 20 - 9.9
  // = 10.1 and x = 10 + 1.5 = 11.5.
  EXPECT_FLOAT_EQ(p->vy, -9.9f);
  EXPECT_FLOAT_EQ(p->x, 11.5f);
  EXPECT_FLOAT_EQ(p->y, 10.1f);
  p->draw(ctx);
  ASSERT_EQ(drawn().size(), 1u);
  // The particle is drawn with additive blending and the alpha it was created with.
  EXPECT_EQ(drawn()[0].state.blend, kBlendAdditive);
  EXPECT_FLOAT_EQ(drawn()[0].state.alpha, 0.7f);
}

}  // namespace
}  // namespace zen::test
