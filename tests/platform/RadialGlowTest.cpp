// Which images may be drawn as a computed glow, and how close the fitted profile comes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/RadialGlow.h"

namespace zen {
namespace {

// size x size pixels, value(dx, dy) with dx, dy in -1..1 from the centre; pure black stays
// transparent as the image loader makes it.
RgbaImage paint(int w, int h, const std::function<float(float, float)>& value, float red = 1, float green = 1,
                float blue = 1) {
  RgbaImage im{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float v = std::clamp(value((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1), 0.0f, 1.0f);
      uint8_t* p = &im.pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(std::lround(v * red * 255));
      p[1] = static_cast<uint8_t>(std::lround(v * green * 255));
      p[2] = static_cast<uint8_t>(std::lround(v * blue * 255));
      p[3] = (p[0] | p[1] | p[2]) ? 255 : 0;
    }
  return im;
}

float softGlow(float dx, float dy) {
  const float s = dx * dx + dy * dy;
  return 0.85f * std::pow(std::max(0.0f, 1 - s), 2.2f) + 0.25f * std::exp(-14 * s);
}

TEST(RadialGlow, ASoftRoundGlowIsFittedCloselyAndFadesToNothingAtItsEdge) {
  for (int size : {16, 32}) {
    RgbaImage im = paint(size, size, softGlow);
    auto fit = fitRadialGlow(im);
    ASSERT_TRUE(fit) << size;
    EXPECT_LT(fit->meanError, 2.0f) << size;
    EXPECT_LT(fit->maxError, 12.0f) << size;
    RadialGlowProfile p;
    ASSERT_TRUE(drawableAsRadialGlow(im, &p)) << size;
    EXPECT_NEAR(p.at(0), 1.0f, 0.08f);  // the filtered centre of the image
    EXPECT_NEAR(p.at(0.25f), softGlow(0.5f, 0), 0.05f);
    EXPECT_EQ(p.at(1.0f), 0.0f);
    EXPECT_EQ(p.at(2.0f), 0.0f);  // the corners of the quad stay dark
    for (float s = 0; s < 1; s += 0.05f) EXPECT_GE(p.at(s), 0.0f) << s;
  }
}

TEST(RadialGlow, ReachEndsWhereTheGlowStopsChangingAnEightBitPixel) {
  RadialGlowProfile p;
  ASSERT_TRUE(drawableAsRadialGlow(paint(32, 32, softGlow), &p));
  auto brightestBeyond = [&](float radius) {  // in 1/255, sampled far finer than the table
    float most = 0;
    for (float r = radius; r <= 1.0f; r += 1.0f / 4096) most = std::max(most, p.at(r * r));
    return most * 255;
  };
  float previous = 0;
  for (float brightness : {0.0015f, 0.004f, 0.015f, 0.06f, 0.2f, 0.5f, 1.0f}) {
    const float reach = p.reach(brightness);
    EXPECT_GE(reach, previous) << brightness;  // brighter glows reach at least as far
    previous = reach;
    EXPECT_LT(brightness * brightestBeyond(reach), 0.5f) << brightness;
    // Not cut wider than it need be: just inside, something still shows.
    if (reach > 0) {
      EXPECT_GE(brightness * brightestBeyond(reach - 2.0f / 64), 0.45f) << brightness;
    }
  }
  EXPECT_EQ(p.reach(0.0f), 0.0f);
  EXPECT_EQ(p.reach(0.001f), 0.0f);  // under half a step even at the centre: nothing to draw
  EXPECT_GT(p.reach(0.015f), 0.0f);
  EXPECT_LT(p.reach(0.015f), 0.8f);  // the star field's faint glows lose most of their frame
  EXPECT_GT(p.reach(1.0f), 0.9f);
}

TEST(RadialGlow, ImagesThatAreNotGreyRoundGlowsKeepTheirTexture) {
  const struct {
    const char* what;
    RgbaImage image;
  } cases[] = {
      {"coloured glow", paint(16, 16, softGlow, 1.0f, 0.5f, 0.2f)},
      {"not square", paint(16, 8, softGlow)},
      {"too large", paint(128, 128, softGlow)},
      {"solid square", paint(16, 16, [](float, float) { return 0.8f; })},
      {"thin cross",
       paint(16, 16, [](float dx, float dy) { return std::min(std::fabs(dx), std::fabs(dy)) < 0.15f ? 1.0f : 0.0f; })},
      {"ring",
       paint(16, 16, [](float dx, float dy) { return std::fabs(std::hypot(dx, dy) - 0.7f) < 0.12f ? 1.0f : 0.0f; })},
      {"off centre", paint(16, 16, [](float dx, float dy) { return softGlow(dx - 0.4f, dy); })},
      {"empty", RgbaImage{}},
  };
  for (const auto& c : cases) {
    RadialGlowProfile p;
    EXPECT_FALSE(drawableAsRadialGlow(c.image, &p)) << c.what;
  }
}

}  // namespace
}  // namespace zen
