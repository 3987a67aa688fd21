/*
 * Tests the bonus pickup and the rescuable figure inside a test Arena. Each test builds a fresh
 * Arena and creates one object with bonus::Create or rescuable::Create. It then reads the object's
 * fields after update calls, probes touchesRect just inside and just outside the expected box, or
 * inspects the records the arena's graphics captured during draw. The expected sizes come from the
 * arena's default scale of 1.6.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Geometry.h"
#include "gameplay/enemies/Arena.h"
#include "gameplay/Bonus.h"

namespace zen {
namespace {

using test::Arena;

TEST(Pickup, VelocityIsAWholeNumberWithinTheScaledLimitAndNeverZero) {
  Arena arena;  // scale 1.6: limit Int(4.8) = 4
  std::set<float> xs, ys;
  // 600 pickups are enough to see every allowed velocity. The sets then must equal ±1 to ±4
  // exactly, which shows both that each value occurs and that zero never does.
  for (int i = 0; i < 600; ++i) {
    auto b = bonus::Create(arena.ctx, 100, 100, 2);
    xs.insert(b->vx);
    ys.insert(b->vy);
    EXPECT_EQ(b->life, 500);
    EXPECT_EQ(b->kind, 2);
  }
  const std::set<float> want{-4, -3, -2, -1, 1, 2, 3, 4};
  EXPECT_EQ(xs, want);
  EXPECT_EQ(ys, want);
}

TEST(Pickup, DriftsBouncesAndExpiresOnItsFiveHundredthUpdateWithoutMoving) {
  Arena arena;
  // Starting at x 7 with vx -3 would land at 4, so the pickup is held at 5 and vx flips. From y
  // 760, vy 4 gives 763 rather than 764, and vy flips as well.
  auto b = bonus::Create(arena.ctx, 7, 760, 1);
  b->vx = -3;
  b->vy = 4;
  EXPECT_EQ(b->update(arena.ctx), 0);
  EXPECT_EQ(b->x, 5);  // 4 would be off the edge
  EXPECT_EQ(b->vx, 3);
  EXPECT_EQ(b->y, 763);
  EXPECT_EQ(b->vy, -4);
  EXPECT_EQ(b->spin, 4);
  // This loop covers updates 2 through 499, so the call after it is the 500th. That call must
  // report expiry and leave the position unchanged.
  for (int i = 2; i < 500; ++i) ASSERT_EQ(b->update(arena.ctx), 0) << "update " << i;
  const float x = b->x, y = b->y;
  EXPECT_EQ(b->update(arena.ctx), 1);
  EXPECT_EQ(b->x, x);
  EXPECT_EQ(b->y, y);
}

TEST(Pickup, TouchReturnsItsKindOverAThirdOfTheSparkImage) {
  Arena arena;
  auto b = bonus::Create(arena.ctx, 300, 300, 3);
  // The touch box is an integer third of the 32-pixel spark, which is 10. Scaled by 1.6 that is
  // 16, so the half-width is 8. Each probe sits 0.05 inside or outside that edge.
  const float half = 10 * 1.6f / 2;  // integer third of 32 is 10
  EXPECT_EQ(b->touchesRect(arena.ctx, 300 + half - 0.05f, 300, 0, 0), 3);
  EXPECT_EQ(b->touchesRect(arena.ctx, 300 + half + 0.05f, 300, 0, 0), 0);
  EXPECT_EQ(b->touchesRect(arena.ctx, 300, 300 - half - 0.05f, 0, 0), 0);
}

TEST(Pickup, DrawsAGlowAFlickeringCoreAndFourCirclingDots) {
  Arena arena;
  auto b = bonus::Create(arena.ctx, 300, 300, 4);
  // A spin of 30 puts the four dots at 30, 120, 210 and 300 degrees. Each dot is 32 from the
  // centre, which is shifted by -8.
  b->spin = 30;
  b->draw(arena.ctx);
  const auto& frame = arena.graphics().currentFrame();
  ASSERT_EQ(frame.size(), 6u);
  EXPECT_EQ(arena.imageOf(frame[0].image), Img::Blob);
  EXPECT_FLOAT_EQ(frame[0].state.alpha, 0.7f);
  EXPECT_EQ(frame[0].state.blend, kBlendAdditive);
  EXPECT_EQ(arena.imageOf(frame[1].image), Img::YellowSpark);
  EXPECT_EQ(frame[1].state.r, 0);  // the invincibility core is green
  EXPECT_EQ(frame[1].state.g, 255);
  EXPECT_FLOAT_EQ(frame[1].state.scaleX, 1.6f / 2.5f);
  for (int i = 0; i < 4; ++i) {
    const DrawRecord& dot = frame[2 + i];
    EXPECT_EQ(dot.kind, DrawRecord::Kind::Oval);
    EXPECT_NEAR(dot.x, 300 - 8 + 32 * cosDeg(30 + 90 * i), 1e-3);
    EXPECT_NEAR(dot.y, 300 - 8 + 32 * sinDeg(30 + 90 * i), 1e-3);
    EXPECT_EQ(dot.state.r, 255);
  }
  // The glow is drawn additive, so drawing must restore the alpha blend before returning.
  EXPECT_EQ(arena.graphics().state().blend, kBlendAlpha);  // left reset
}

TEST(Figure, StartsInsideTheMarginAndWalksHalfAPixelTowardItsTarget) {
  Arena arena;
  // 200 random figures check the spawn margin: x within 10..1014 and the first target's y within
  // 10..758.
  for (int i = 0; i < 200; ++i) {
    auto r = rescuable::Create(arena.ctx);
    ASSERT_GE(r->x, 10);
    ASSERT_LE(r->x, 1014);
    ASSERT_GE(r->targetY, 10);
    ASSERT_LE(r->targetY, 758);
  }
  auto r = rescuable::Create(arena.ctx);
  r->x = 100;
  r->y = 100;
  r->targetX = 100;
  r->targetY = 400;
  r->update(arena.ctx);
  EXPECT_NEAR(r->x, 100, 1e-4);
  EXPECT_NEAR(r->y, 100.5f, 1e-4);
  // The target is straight below, so the walk angle must point along +y and one step moves y by
  // 0.5.
  EXPECT_NEAR(cosDeg(r->walkAngle), 0, 1e-6);  // straight down
  EXPECT_NEAR(sinDeg(r->walkAngle), 1, 1e-6);
  EXPECT_FLOAT_EQ(r->walkSpeed, 0.5f);
  EXPECT_EQ(r->targetY, 400);
}

TEST(Figure, NearlyThereDrawsANewTargetInTheSameStep) {
  Arena arena;
  auto r = rescuable::Create(arena.ctx);
  r->x = 200;
  r->y = 200;
  r->targetX = 201;
  r->targetY = 201;
  r->update(arena.ctx);
  // The target is only one pixel off, so a single update must already replace it.
  EXPECT_FALSE(r->targetX == 201 && r->targetY == 201);
}

TEST(Figure, TouchBoxIsTheWholeScaledImage) {
  Arena arena;
  auto r = rescuable::Create(arena.ctx);
  r->x = 300;
  r->y = 300;
  // The touch box spans the whole 32-pixel image at scale 1.6, which gives a half-width of 25.6.
  const float half = 32 * 1.6f / 2;
  EXPECT_EQ(r->touchesRect(arena.ctx, 300 - half + 0.05f, 300, 0, 0), 1);
  EXPECT_EQ(r->touchesRect(arena.ctx, 300 - half - 0.05f, 300, 0, 0), 0);
  EXPECT_EQ(r->touchesRect(arena.ctx, 300, 300 + half + 0.05f, 0, 0), 0);
}

TEST(Figure, DrawsBodyHaloAndYellowGlowAtHalfTheSmallerScale) {
  Arena arena(1280, 768);
  auto r = rescuable::Create(arena.ctx);
  r->walkAngle = 100;
  r->draw(arena.ctx);
  const auto& frame = arena.graphics().currentFrame();
  ASSERT_EQ(frame.size(), 3u);
  EXPECT_EQ(arena.imageOf(frame[0].image), Img::Rescuable);
  EXPECT_EQ(frame[0].state.blend, kBlendAlpha);
  EXPECT_FLOAT_EQ(frame[0].state.scaleX, 0.8f);
  // With a walkAngle of 100, the body is expected to draw at rotation 10. Its scale of 0.8 is half
  // the smaller of the 1280x768 arena's scales.
  EXPECT_FLOAT_EQ(frame[0].state.rotation, 10);
  EXPECT_EQ(arena.imageOf(frame[1].image), Img::Rescuable2);
  EXPECT_FLOAT_EQ(frame[1].state.alpha, 0.3f);
  EXPECT_EQ(arena.imageOf(frame[2].image), Img::Blob);
  EXPECT_EQ(frame[2].state.b, 0);
  EXPECT_FLOAT_EQ(frame[2].state.alpha, 0.2f);
}

}  // namespace
}  // namespace zen
