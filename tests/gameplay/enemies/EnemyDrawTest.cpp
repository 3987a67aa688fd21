/*
 * Checks what enemy draw calls leave in the Arena's graphics recorder: scale, rotation, tint,
 * blend mode, alpha and position for each kind, including the glow drawn under some of them. Each
 * check clears the frame, draws one enemy and reads the records in order, with the glow coming
 * before the body.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/enemies/Arena.h"

namespace zen {
namespace {

using test::Arena;

// Records a test failure if the frame does not hold exactly one record, then returns the last one
// either way.
const DrawRecord& only(Arena& arena) {
  const auto& frame = arena.graphics().currentFrame();
  EXPECT_EQ(frame.size(), 1u);
  return frame.back();
}

TEST(EnemyDraw, FitScaleUsesTheSmallerFactorExceptForInvinciblesAndSpreaders) {
  // 1280 / 2 = 640 and 768 / 1.6 = 480, so the smaller (fit) factor is 1.6 and the larger one is
  // 2.
  Arena arena(1280, 768);  // factors 2 and 1.6
  struct Case {
    int kind;
    Img image;
    float scale;
  };
  // The spreader's 2.5 is the larger factor 2 times 1.25. The other kinds use the fit factor 1.6.
  const Case cases[] = {
      {kind::grunt, Img::Grunt2, 1.6f},
      {kind::shooter, Img::Grunt3, 1.6f},
      {kind::spreader, Img::Spreader, 2.5f},
      {kind::asteroid, Img::Asteroid1, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    arena.graphics().clear();
    auto e = arena.make(c.kind, c.image, 300, 300);
    e->draw(arena.ctx);
    const DrawRecord& r = only(arena);
    EXPECT_FLOAT_EQ(r.state.scaleX, c.scale);
    EXPECT_FLOAT_EQ(r.state.scaleY, c.scale);
  }

  // The invincible: a glow at scale 1/1.25 under a body at the larger factor, never rotated.
  arena.graphics().clear();
  auto inv = arena.make(kind::invincible, Img::Invincible, 300, 300);
  // A nonzero facing is set so the zero rotation checked below is meaningful.
  inv->facing = 70;
  inv->draw(arena.ctx);
  const auto& frame = arena.graphics().currentFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(arena.imageOf(frame[0].image), Img::Blob);
  // The glow's 0.8 is 1 / 1.25, and the body that follows uses the larger factor 2.
  EXPECT_FLOAT_EQ(frame[0].state.scaleX, 0.8f);
  EXPECT_EQ(frame[0].state.blend, kBlendAdditive);
  EXPECT_FLOAT_EQ(frame[1].state.scaleX, 2.0f);
  EXPECT_EQ(frame[1].state.rotation, 0);
}

TEST(EnemyDraw, RotationTintBlendAndWhereEachKindIsDrawn) {
  Arena arena;
  auto shooter = arena.make(kind::shooter, Img::Grunt3, 300, 300);
  shooter->facing = 30;
  shooter->setImageAngleOffset(180);
  shooter->red = 10;
  shooter->draw(arena.ctx);
  const DrawRecord& s = only(arena);
  // The rotation of −150 is facing 30 minus the image offset 180. Tint channel r passes through
  // unchanged.
  EXPECT_FLOAT_EQ(s.state.rotation, -150);
  EXPECT_EQ(s.state.r, 10);
  EXPECT_EQ(s.state.blend, kBlendAlpha);
  EXPECT_EQ(s.x, 300);

  // Orbit grunts are drawn additively at their drawn position, whatever their blend mode says.
  arena.graphics().clear();
  auto orbiter = arena.make(kind::orbitGrunt, Img::Grunt5, 300, 300);
  orbiter->drawX = 330;
  orbiter->drawY = 310;
  orbiter->draw(arena.ctx);
  const DrawRecord& o = only(arena);
  EXPECT_EQ(o.x, 330);
  EXPECT_EQ(o.y, 310);
  EXPECT_EQ(o.state.blend, kBlendAdditive);

  // A hunter has a glow under it.
  arena.graphics().clear();
  auto hunter = arena.make(kind::hunter, Img::Grunt8, 300, 300);
  hunter->scaleFactor = hunter->scaleFactorY = 0.5f;
  hunter->draw(arena.ctx);
  const auto& frame = arena.graphics().currentFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(arena.imageOf(frame[0].image), Img::Blob);
  EXPECT_EQ(frame[0].state.blend, kBlendAdditive);
  // The body scale of 0.8 is the hunter's scaleFactor 0.5 times 1.6.
  EXPECT_FLOAT_EQ(frame[1].state.scaleX, 0.8f);
}

TEST(EnemyDraw, TwinBossBreathesAndAlphaIsOtherwiseTheCallers) {
  Arena arena;
  EnemyList bosses;
  addBosses(arena.ctx, 49, bosses);
  float smallest = 10, largest = 0;
  // Three hundred draws of the first boss. Only draws from the 60th onward count toward the swing,
  // and each scale is divided by 1.6 to get the pulse factor, which must range from about 1.1 to
  // about 1.9.
  for (int i = 0; i < 300; ++i) {
    arena.graphics().clear();
    bosses[0]->draw(arena.ctx);
    const DrawRecord& r = only(arena);
    if (i >= 60) {  // once the pulse has settled into its swing
      smallest = std::min(smallest, r.state.scaleX / 1.6f);
      largest = std::max(largest, r.state.scaleX / 1.6f);
    }
    // The boss always draws with alpha 0.8 and additively, at its drawn x.
    EXPECT_FLOAT_EQ(r.state.alpha, 0.8f);
    EXPECT_EQ(r.state.blend, kBlendAdditive);
    EXPECT_EQ(r.x, bosses[0]->drawX);
  }
  EXPECT_NEAR(smallest, 1.1f, 0.03f);
  EXPECT_NEAR(largest, 1.9f, 0.03f);

  arena.graphics().clear();
  // For a plain grunt the alpha is whatever the caller set on the graphics state, here 0.5.
  arena.graphics().setAlpha(0.5f);
  auto grunt = arena.make(kind::grunt, Img::Grunt2, 300, 300);
  grunt->draw(arena.ctx);
  EXPECT_FLOAT_EQ(only(arena).state.alpha, 0.5f);
}

}  // namespace
}  // namespace zen
