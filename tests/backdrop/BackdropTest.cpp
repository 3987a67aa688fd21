/*
 * Exercises the backdrop on a headless backend: point rotation, the starfield's layout and
 * drawing, the radial stream's specks and the backdrop colour choice. The fixture opens a 640 x
 * 480 display, sets the context's size, scale and projection, and registers a blob image. The
 * tests then read each draw back from the headless frame. A test that needs another size calls
 * open again before building its objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "backdrop/ColourSet.h"
#include "backdrop/Point3D.h"
#include "backdrop/RadialStream.h"
#include "backdrop/Starfield3D.h"
#include "core/GameContext.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen {
namespace {

class BackdropTest : public ::testing::Test {
 protected:
  BackdropTest() { open(640, 480); }
  // The screen size is stored before computeScale and computeProjection run. The draw tests later
  // use the context's scaleX and focalX.
  void open(int w, int h) {
    backend.headlessGraphics().openDisplay(w, h, 0);
    ctx.screenWidth = w;
    ctx.screenHeight = h;
    ctx.computeScale();
    ctx.computeProjection();
    ctx.images[static_cast<int>(Img::Blob)] = backend.headlessGraphics().addImage(64, 64, "blob");
  }
  const std::vector<DrawRecord>& drawn() { return backend.headlessGraphics().currentFrame(); }
  void clearDrawn() { backend.headlessGraphics().clear(); }

  HeadlessBackend backend;
  Input input;
  // backend and input are declared before pump and ctx, which take them as arguments, so they are
  // built first.
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
};

TEST_F(BackdropTest, RotationsTurnAboutAnAxisThroughTheCentre) {
  struct Case {
    char axis;
    float a;
    float x, y, z;     // start
    float ex, ey, ez;  // expected
  };
  // Centre of every turn: (10, 20, 30).
  const Case cases[] = {
      {'x', 90, 10, 21, 30, 10, 20, 31},  // y offset turns into z
      {'y', 90, 11, 20, 30, 10, 20, 31},  // x offset turns into z
      {'z', 90, 11, 20, 30, 10, 21, 30},  // x offset turns into y
      {'z', 180, 12, 23, 5, 8, 17, 5},    // z untouched
      {'x', -90, 10, 20, 32, 10, 22, 30}, {'y', 0, 7, 8, 9, 7, 8, 9},
  };
  for (const auto& c : cases) {
    point3D p;
    p.x = c.x;
    p.y = c.y;
    p.z = c.z;
    // Each call receives the two centre coordinates that do not lie on its axis: y and z for x, x
    // and z for y, x and y for z.
    if (c.axis == 'x') p.rotateX(20.0f, 30.0f, c.a);
    if (c.axis == 'y') p.rotateY(10.0f, 30.0f, c.a);
    if (c.axis == 'z') p.rotateZ(10.0f, 20.0f, c.a);
    EXPECT_NEAR(p.x, c.ex, 1e-4) << c.axis << c.a;
    EXPECT_NEAR(p.y, c.ey, 1e-4) << c.axis << c.a;
    EXPECT_NEAR(p.z, c.ez, 1e-4) << c.axis << c.a;
  }
}

TEST_F(BackdropTest, RotateAboutCentreTurnsXThenYThenZ) {
  radialPoint3D p;
  p.centreX = 0;
  p.centreY = 0;
  p.centreZ = 1000;
  p.x = 0;
  p.y = 100;
  p.z = 1000;
  // x turn: (0,100,0) -> (0,0,100); then y turn: -> (-100,0,0); then z turn: -> (0,-100,0)
  p.rotateAboutCentre(90, 90, 90);
  // z ends back at the centre's 1000 because the final offset lies wholly in the x-y plane.
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, -100, 1e-3);
  EXPECT_NEAR(p.z, 1000, 1e-3);
}

TEST_F(BackdropTest, StarfieldPlacesFourHundredFiftyPointsInABoxAboutItsCentre) {
  auto field = makeBackdropStarfield(ctx, 255, 0, 100);
  // 450 = 15 thetas times 30 phis, both in 12-degree steps: theta runs 0 to 168 and phi 0 to 348.
  ASSERT_EQ(field->points.size(), 450u);
  // theta-major: 15 thetas, 30 phis each
  EXPECT_FLOAT_EQ(field->points[0]->theta, 0);
  EXPECT_FLOAT_EQ(field->points[29]->phi, 348);
  EXPECT_FLOAT_EQ(field->points[30]->theta, 12);
  EXPECT_FLOAT_EQ(field->points[449]->theta, 168);
  for (const auto& p : field->points) {
    // Every point lies within 500 of the centre (0, 0, 1000) on each axis.
    EXPECT_LE(std::fabs(p->x), 500);
    EXPECT_LE(std::fabs(p->y), 500);
    EXPECT_LE(std::fabs(p->z - 1000), 500);
    EXPECT_EQ(p->image, Img::Blob);
    EXPECT_EQ(p->green, 0);
    EXPECT_EQ(p->hemisphere, 0);
  }
}

TEST_F(BackdropTest, OnlyPointsBeyondTheCentreAreDrawnAtTheirProjectedScale) {
  radialPoint3D p;
  p.image = Img::Blob;
  p.centreZ = 1000;
  p.red = 1;
  p.green = 2;
  p.blue = 3;
  p.x = 100;
  p.y = -50;

  struct Case {
    float z;
    bool drawn;
    float scale;
  };
  // At 640 x 480 focalX = 640: scale = 640 / z * 5.
  const Case cases[] = {{1000, false, 0}, {900, false, 0}, {1000.01f, true, 3.2f}, {1500, true, 2.1333333f}};
  for (const auto& c : cases) {
    p.z = c.z;
    clearDrawn();
    p.draw(ctx, ctx.focalX, ctx.focalY, ctx.screenWidth, ctx.screenHeight);
    ASSERT_EQ(drawn().size(), c.drawn ? 1u : 0u) << c.z;
    if (!c.drawn) continue;
    const DrawRecord& r = drawn()[0];
    EXPECT_NEAR(r.state.scaleX, c.scale, 1e-3) << c.z;
    EXPECT_FLOAT_EQ(r.x, 320 + 100);  // depth does not move a point
    EXPECT_FLOAT_EQ(r.y, 240 - 50);
    EXPECT_FLOAT_EQ(r.state.alpha, 0.015f);
    EXPECT_EQ(r.state.blend, kBlendAdditive);
    EXPECT_EQ(r.state.b, 3);
  }
}

TEST_F(BackdropTest, StarfieldDrawsItsFarHalfAndKeepsTurning) {
  auto field = makeBackdropStarfield(ctx, 255, 0, 100);
  auto far = [&] {
    int n = 0;
    for (const auto& p : field->points) n += p->z > 1000;
    return n;
  };
  field->draw(ctx, ctx.focalX, ctx.focalY, ctx.screenWidth, ctx.screenHeight);
  // One draw record is expected per point beyond depth 1000.
  EXPECT_EQ(static_cast<int>(drawn().size()), far());
  const float x0 = field->points[0]->x, z0 = field->points[0]->z;
  field->rotate(0.3f, -0.2f, 0.1f);
  // A single turn may leave one coordinate unchanged, so the check only asks that x or z moved.
  EXPECT_TRUE(field->points[0]->x != x0 || field->points[0]->z != z0);
}

TEST_F(BackdropTest, AStreamNeverRestartedDrawsNothing) {
  RadialStream stream;
  stream.frame(ctx);
  EXPECT_TRUE(drawn().empty());
}

TEST_F(BackdropTest, StreamSpecksAppearOnceTheirDistancePassesZero) {
  RadialStream stream;
  stream.restart(ctx);
  for (int i = 0; i < RadialStream::kSpecks; ++i) {
    // After restart every speck starts at the screen's centre x, 320. Its radius is in [-500, 640]
    // and its speed in [0.3, 2.5).
    EXPECT_FLOAT_EQ(stream.streamX[i], 320);
    EXPECT_GE(stream.streamRadius[i], -500);
    EXPECT_LE(stream.streamRadius[i], 640);
    EXPECT_GE(stream.streamSpeed[i], 0.3f);
    EXPECT_LT(stream.streamSpeed[i], 2.5f);
  }
  // At 640 wide scaleX is 1. Speck 0 reaches -0.5 + 0.4 = -0.1 and stays hidden; speck 1 reaches
  // -0.5 + 1.0 = 0.5 and is expected at exactly that radius.
  stream.streamRadius[0] = -0.5f;
  stream.streamSpeed[0] = 0.4f;  // still below zero after the first frame
  stream.streamRadius[1] = -0.5f;
  stream.streamSpeed[1] = 1.0f;
  stream.streamAngle[1] = 0;  // the direction is fixed at restart; this does not change it
  const float visibleBefore = [&] {
    int n = 0;
    for (int i = 0; i < RadialStream::kSpecks; ++i) {
      // Predicts which specks land in (0, screenWidth] after this frame's advance of speed times
      // scaleX. Those are the ones expected to be drawn.
      const float next = stream.streamRadius[i] + stream.streamSpeed[i] * ctx.scaleX;
      n += next > 0 && next <= static_cast<float>(ctx.screenWidth);
    }
    return static_cast<float>(n);
  }();
  stream.frame(ctx);
  EXPECT_FLOAT_EQ(static_cast<float>(drawn().size()), visibleBefore);
  EXPECT_LT(stream.streamRadius[0], 0);
  EXPECT_FLOAT_EQ(stream.streamRadius[1], 0.5f);
}

TEST_F(BackdropTest, ASpeckPastTheScreenWidthVanishesForOneFrameAndRestartsAtTheCentre) {
  open(1024, 768);
  RadialStream stream;
  stream.restart(ctx);
  // Setting the other specks to -100000 leaves only speck 0 able to appear.
  for (int i = 1; i < RadialStream::kSpecks; ++i) stream.streamRadius[i] = -100000;  // keep the others out of view
  stream.streamRadius[0] = 1023;
  stream.streamSpeed[0] = 1;
  clearDrawn();
  // At 1024 wide scaleX is 1.6, so 1023 + 1 * 1.6 passes the width.
  stream.frame(ctx);  // 1023 + 1.6 > 1024: wraps, not drawn
  EXPECT_TRUE(drawn().empty());
  EXPECT_FLOAT_EQ(stream.streamRadius[0], 0);
  clearDrawn();
  stream.frame(ctx);
  ASSERT_EQ(drawn().size(), 1u);
  const float dist = std::hypot(drawn()[0].x - 512, drawn()[0].y - 384);
  // On the next frame the wrapped speck advances 1 * 1.6 from the centre (512, 384).
  EXPECT_NEAR(dist, 1.6f, 1e-4);
  // The drawn scale is the radius over 3000: 1.6 / 3000.
  EXPECT_NEAR(drawn()[0].state.scaleX, 1.6f / 3000, 1e-7);
  EXPECT_NEAR(drawn()[0].state.alpha, stream.streamAlpha[0], 1e-7);
  EXPECT_EQ(drawn()[0].state.r, 255);  // white
}

TEST_F(BackdropTest, ColourSetChoiceGivesOnlyTheNineSetsAndAllOfThem) {
  // With 900 draws over nine sets, each should come up about 100 times. The bound of 50 checks
  // that every set appears with some evenness.
  const std::set<std::array<float, 3>> sets = {{255, 100, 255}, {100, 0, 255},  {255, 0, 100},
                                               {0, 125, 255},   {250, 55, 150}, {255, 0, 105},
                                               {128, 0, 55},    {250, 0, 0},    {0, 200, 100}};
  std::map<std::array<float, 3>, int> seen;
  for (int i = 0; i < 900; ++i) {
    const BackdropColour c = chooseBackdropColour(ctx);
    ASSERT_TRUE(sets.count(c));
    ++seen[c];
  }
  EXPECT_EQ(seen.size(), 9u);
  for (const auto& [colour, n] : seen) EXPECT_GT(n, 50);  // about 100 each
}

}  // namespace
}  // namespace zen
