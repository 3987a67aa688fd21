/*
 * Tests for short-lived effects: floating text, the explosion ring, shrapnel bursts and the warp
 * burst. Each effect is made through its Create function (WarpBurst is built and restarted),
 * stepped with update or frame, then drawn. The tests check the public fields along with the draw
 * records the fixture captures. Every expected position and size is written with ctx.scaleX and
 * ctx.scaleY, so it holds at whatever display size the fixture uses. Text draws must leave the
 * draw state reset, and the warp burst must reset the alpha it used for its particles.
 */
#include <cmath>

#include "GameFixture.h"
#include "gameplay/Explosion.h"
#include "gameplay/ShrapnelBlast.h"
#include "gameplay/Text.h"
#include "gameplay/WarpBurst.h"

namespace zen::test {
namespace {

using EffectsTest = GameFixture;

// Same fixture on a 1024 x 768 display, for effects whose expectations depend on the display
// scale.
class WideEffectsTest : public GameFixture {
 protected:
  WideEffectsTest() : GameFixture(1024, 768) {}
};

// The owner's pattern: update, remove when done, draw (also the one just removed).
template <typename T>
int drawsUntilRemoved(GameContext& ctx, std::shared_ptr<T> item, int* updates = nullptr) {
  // Returns the draw count, which equals the update count n: the draw runs even on the update that
  // reports done. The 10000 cap ends an effect that never finishes instead of hanging the test.
  int draws = 0, n = 0;
  for (bool done = false; !done && n < 10000;) {
    ++n;
    // An update result of 1 means finished; drawing it once more copies an owner that still draws
    // an item in the frame it removes it.
    done = item->update(ctx) == 1;
    item->draw(ctx);
    ++draws;
  }
  if (updates) *updates = n;
  return draws;
}

TEST_F(WideEffectsTest, TextStartsHigherRisesAndFinishesAfterSixtyUpdates) {
  auto t = text::Create(ctx, 300, 100, 1, 0.4f, "Help!");
  // A rising text (third argument 1) is placed 20 scaled pixels above the given y, while a still
  // one (0) stays at the given y.
  EXPECT_FLOAT_EQ(t->y, 100 - 20 * ctx.scaleY);
  auto still = text::Create(ctx, 300, 100, 0, 0.4f, "Help!");
  EXPECT_FLOAT_EQ(still->y, 100);

  int updates = 0;
  drawsUntilRemoved(ctx, t, &updates);
  EXPECT_EQ(updates, 60);
  // Sixty updates of 0.5 scaled pixels each add 30 * scaleY to the 20 * scaleY starting lift.
  EXPECT_NEAR(t->y, 100 - 20 * ctx.scaleY - 60 * 0.5f * ctx.scaleY, 1e-3);
  drawsUntilRemoved(ctx, still, &updates);
  EXPECT_FLOAT_EQ(still->y, 100);
}

TEST_F(WideEffectsTest, TextIsShiftedByAQuarterWidthOfWPerCharacterWhateverItsSize) {
  // Expected offset is a quarter of the width of W per character: 10 characters give 2.5 * w,
  // times scaleX, for every text size.
  const float w = static_cast<float>(ctx.gfx.textWidth("W"));
  for (float size : {0.4f, 1.0f, 1.6f}) {
    auto t = text::Create(ctx, 300, 100, 1, size, "0123456789");
    EXPECT_FLOAT_EQ(t->centreOffset, 2.5f * w * ctx.scaleX) << size;
    gfx().clear();
    t->draw(ctx);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_FLOAT_EQ(drawn()[0].x, 300 - 2.5f * w * ctx.scaleX);
    EXPECT_FLOAT_EQ(drawn()[0].state.scaleX, size * ctx.scaleX);
    EXPECT_FLOAT_EQ(drawn()[0].state.scaleY, size * ctx.scaleY);
  }
  // Drawing leaves the draw state reset.
  EXPECT_FLOAT_EQ(ctx.gfx.state().scaleX, 1);
}

TEST_F(WideEffectsTest, ExplosionIsDrawnFiftyOneTimesAndEndsBeyondTheScreen) {
  auto e = explosion::Create(ctx, 100, 100, 0.2f, 100, 50, 0);
  int updates = 0;
  // Update reports done on its 51st call, so there are 51 draws.
  EXPECT_EQ(drawsUntilRemoved(ctx, e, &updates), 51);
  // radius = scaleX * (n + 0.53 n (n + 1) / 2) after n updates
  const float n = 51;
  // Step k adds scaleX * (1 + 0.53 k); for n = 51 the bracket is 51 + 0.53 * 1326, about 753.8.
  EXPECT_NEAR(e->radius, ctx.scaleX * (n + 0.53f * n * (n + 1) / 2), 0.05f);
  EXPECT_GT(e->radius, static_cast<float>(ctx.screenWidth));

  gfx().clear();
  e->draw(ctx);
  const auto blobs = images(drawn(), Img::Blob);
  // 36 blobs at 10 degree steps, so blob 9 sits at 90 degrees.
  ASSERT_EQ(blobs.size(), 36u);
  EXPECT_NEAR(blobs[0].x, 100 + e->radius, 1e-2);  // angle 0
  EXPECT_NEAR(blobs[9].y, 100 + e->radius, 1e-2);  // angle 90: below the centre
  EXPECT_FLOAT_EQ(blobs[0].state.scaleX, 0.2f * ctx.scaleX);
  EXPECT_EQ(blobs[0].state.blend, kBlendAdditive);
  EXPECT_EQ(blobs[0].state.g, 50);
}

TEST_F(EffectsTest, ShrapnelBurstHoldsAtMostNinetyNineShards) {
  // The asked count is clamped to 0..99: 150 and 100 hold 99, and -5 holds none.
  const std::pair<int, int> cases[] = {{150, 99}, {100, 99}, {99, 99}, {25, 25}, {0, 0}, {-5, 0}};
  for (auto [asked, held] : cases) {
    auto s = shrapnelBlast::Create(ctx, 50, 50, asked, 255, 255, 255, Img::Shrap);
    EXPECT_EQ(s->count, held) << asked;
    gfx().clear();
    s->draw(ctx);
    EXPECT_EQ(static_cast<int>(drawn().size()), held) << asked;
  }
}

TEST_F(EffectsTest, ShrapnelLifetimeDependsOnImageAndStartingLife) {
  struct Case {
    Img image;
    float life;
    int updates;
  };
  // life is overwritten after Create, so these counts depend on the image and the given life.
  const Case cases[] = {
      {Img::Star, 2.0f, 150}, {Img::Shrap, 2.0f, 75}, {Img::Blueflat, 2.0f, 75}, {Img::BigBoss, 1.5f, 50}};
  for (const auto& c : cases) {
    auto s = shrapnelBlast::Create(ctx, 50, 50, 10, 255, 255, 255, c.image);
    s->life = c.life;
    int updates = 0;
    drawsUntilRemoved(ctx, s, &updates);
    EXPECT_EQ(updates, c.updates) << imagePath(c.image);
  }
}

TEST_F(EffectsTest, ShardsBounceOffEveryEdge) {
  auto s = shrapnelBlast::Create(ctx, 50, 50, 4, 255, 255, 255, Img::Shrap);
  const float w = static_cast<float>(ctx.screenWidth), h = static_cast<float>(ctx.screenHeight);
  // left, right, top, bottom
  s->shardX = {2, w - 2, 100, 100};
  s->shardY = {100, 100, 2, h - 2};
  s->shardVX = {-5, 5, 0, 0};
  s->shardVY = {0, 0, -5, 5};
  // Each shard starts 2 pixels inside an edge, moving 5 outward; one update leaves it 1 pixel
  // inside, with that speed reversed.
  s->update(ctx);
  EXPECT_FLOAT_EQ(s->shardX[0], 1);
  EXPECT_FLOAT_EQ(s->shardVX[0], 5);
  EXPECT_FLOAT_EQ(s->shardX[1], w - 1);
  EXPECT_FLOAT_EQ(s->shardVX[1], -5);
  EXPECT_FLOAT_EQ(s->shardY[2], 1);
  EXPECT_FLOAT_EQ(s->shardVY[2], 5);
  EXPECT_FLOAT_EQ(s->shardY[3], h - 1);
  EXPECT_FLOAT_EQ(s->shardVY[3], -5);
}

TEST_F(WideEffectsTest, ShrapnelDriftsAndDrawsWithItsLife) {
  auto s = shrapnelBlast::Create(ctx, 300, 300, 1, 10, 20, 30, Img::Shrap);
  s->shardVX[0] = 0;
  s->shardVY[0] = 0;
  s->driftX = 0.5f;
  s->driftY = -0.25f;
  // With zero speed the first update only adds the drift to the speed; the second moves by it,
  // giving 300 + 0.5 and 300 - 0.25.
  s->update(ctx);  // moves with the old speed, then drifts
  s->update(ctx);
  EXPECT_FLOAT_EQ(s->shardX[0], 300.5f);
  EXPECT_FLOAT_EQ(s->shardY[0], 299.75f);
  gfx().clear();
  s->draw(ctx);
  ASSERT_EQ(drawn().size(), 1u);
  const DrawState& st = drawn()[0].state;
  // Alpha is life / 10 and the horizontal scale is life * scaleX, while the vertical scale is life
  // alone.
  EXPECT_NEAR(st.alpha, s->life / 10, 1e-6);
  EXPECT_NEAR(st.scaleX, s->life * ctx.scaleX, 1e-6);
  EXPECT_NEAR(st.scaleY, s->life, 1e-6);  // not scaled vertically
  EXPECT_FLOAT_EQ(st.rotation, s->shardAngle[0]);
  EXPECT_EQ(st.blend, kBlendAdditive);
}

TEST_F(EffectsTest, ScatteredShardsGetFasterRealSpeeds) {
  auto s = shrapnelBlast::Create(ctx, 50, 50, 99, 255, 255, 255, Img::Shrap);
  for (int i = 0; i < s->count; ++i) {
    // Create gives whole speeds in -2..2, and scatterShards replaces them with real speeds in [-5,
    // 5).
    EXPECT_EQ(s->shardVX[i], std::trunc(s->shardVX[i]));  // whole numbers from the inclusive range
    EXPECT_LE(std::fabs(s->shardVX[i]), 2);
  }
  s->scatterShards(ctx);
  bool fractional = false;
  for (int i = 0; i < s->count; ++i) {
    EXPECT_GE(s->shardVX[i], -5);
    EXPECT_LT(s->shardVX[i], 5);
    fractional |= s->shardVX[i] != std::trunc(s->shardVX[i]);
  }
  EXPECT_TRUE(fractional);
}

TEST_F(WideEffectsTest, WarpBurstReemitsOnlyDuringItsFirstFortyFrames) {
  WarpBurst warp;
  // Warp frame is set to 99 first, to show that restart resets it to 0.
  atWarpFrame(ctx.run, 99);
  warp.restart(ctx);
  EXPECT_EQ(ctx.run.warpFrame(), 0);

  // Before frame 40 a particle past the limit starts again near the centre.
  int reemitted = 0;
  // Warp frames 1 to 39: each particle stays alive, and those that passed the limit begin again at
  // a radius of 0 or less.
  for (int f = 0; f < 39; ++f) {
    ctx.run.advanceWarpFrame();
    warp.frame(ctx);
  }
  for (int i = 0; i < WarpBurst::kParticles; ++i) {
    EXPECT_EQ(warp.warpAlive[i], 1);
    reemitted += warp.warpRadius[i] <= 0;
  }
  EXPECT_GT(reemitted, 0);

  // Afterwards they drain: the alive count never rises and reaches 0.
  int alive = WarpBurst::kParticles;
  // Past frame 40 no particle is revived, so the alive count can only fall.
  for (int f = 0; f < 200; ++f) {
    ctx.run.advanceWarpFrame();
    gfx().clear();
    warp.frame(ctx);
    int now = 0;
    for (int a : warp.warpAlive) now += a;
    EXPECT_LE(now, alive);
    alive = now;
  }
  EXPECT_EQ(alive, 0);
}

TEST_F(WideEffectsTest, WarpBurstShowsNothingWhileEveryRadiusIsBelowZero) {
  WarpBurst warp;
  warp.restart(ctx);
  // Each radius is clamped to at most -20, so no particle starts at or past the centre.
  for (float& r : warp.warpRadius) r = std::min(r, -20.0f);
  atWarpFrame(ctx.run, 1);
  gfx().clear();
  warp.frame(ctx);
  EXPECT_TRUE(images(drawn(), Img::Blob).empty());

  atWarpFrame(ctx.run, 2);
  warp.frame(ctx);  // those at exactly -20 now show, at the centre
  for (const auto& r : images(drawn(), Img::Blob)) {
    EXPECT_EQ(r.state.blend, kBlendAdditive);
    EXPECT_FLOAT_EQ(r.state.alpha, 0.5f);
    EXPECT_FLOAT_EQ(r.state.scaleX, 1.5f * ctx.scaleX);
  }
  EXPECT_FLOAT_EQ(ctx.gfx.state().alpha, 1.0f);  // reset after the particles
}

}  // namespace
}  // namespace zen::test
