/*
 * Tests FontSet, a font cache templated on its texture type, and the QuadGeometry helpers. The
 * fixture loads the test font twice. One copy is a plain FontFace, which gives the expected
 * bitmaps and metrics. The other goes into the FontSet under test and must return handle 0. layout
 * passes FontSet two callbacks. The texture callback identifies each glyph by matching its bitmap
 * against the face's renders, counts makes in made_, and can refuse chosen code points. The place
 * callback collects each glyph's code point and scaled rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/FontSet.h"
#include "platform/QuadGeometry.h"

namespace zen {
namespace {

std::vector<uint8_t> fontBytes() {
  // An unreadable path gives an empty vector, which SetUp reports as a failure.
  std::ifstream in(ZENTARA_TEST_FONT, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A texture that remembers which code point it was made for.
struct FakeTexture {
  uint32_t made = 0;
};

struct Placed {
  uint32_t codepoint;
  float ox, oy, w, h;
};

class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = fontBytes();
    ASSERT_FALSE(bytes_.empty()) << ZENTARA_TEST_FONT;
    face_ = FontFace::load(bytes_, 24);
    ASSERT_TRUE(face_);
    font_ = fonts_.load(bytes_, 24);
    ASSERT_EQ(font_, 0);
  }

  // Lays text out, making textures that record their code point (or none for those in refuse).
  std::vector<Placed> layout(std::string_view text, float sx, float sy, std::u32string_view refuse = {}) {
    std::vector<Placed> out;
    fonts_.layout(
        font_, text, sx, sy,
        [&](const GlyphBitmap& bm, FakeTexture* t) {
          // Which code point: the one whose bitmap this is, found by rendering the text's own.
          for (uint32_t cp : decodeText(text)) {
            GlyphBitmap mine = face_->render(cp);
            if (mine.coverage == bm.coverage && mine.left == bm.left && mine.top == bm.top) {
              ++made_[cp];
              t->made = cp;
              // Returning false marks the texture as refused, for code points listed in refuse.
              return refuse.find(static_cast<char32_t>(cp)) == std::u32string_view::npos;
            }
          }
          ADD_FAILURE() << "a bitmap that is none of the text's glyphs";
          return false;
        },
        [&](const FontSet<FakeTexture>::Glyph& g, float ox, float oy, float w, float h) {
          out.push_back({g.texture.made, ox, oy, w, h});
        });
    return out;
  }

  std::vector<uint8_t> bytes_;
  std::unique_ptr<FontFace> face_;
  FontSet<FakeTexture> fonts_;
  // The handle stays -1 until SetUp replaces it with the handle that load returned.
  FontHandle font_ = -1;
  // made_ counts texture makes per code point across every layout call in one test, which shows
  // caching.
  std::map<uint32_t, int> made_;
};

TEST_F(FontSetTest, GlyphsArePlacedOnThePenWithTheirBearingsAndScaled) {
  const float sx = 2.0f, sy = 0.5f;
  // The pen advances in unscaled pixels. Each glyph is placed at (pen + left) * sx and (ascent -
  // top) * sy, with its size scaled the same way.
  const auto placed = layout("Ab c", sx, sy);
  // The space has no bitmap: it is not placed but moves the pen.
  ASSERT_EQ(placed.size(), 3u);
  int pen = 0;
  size_t i = 0;
  for (uint32_t cp : decodeText("Ab c")) {
    const GlyphBitmap bm = face_->render(cp);
    if (bm.width > 0) {
      ASSERT_LT(i, placed.size());
      const Placed& p = placed[i++];
      EXPECT_EQ(p.codepoint, cp);
      EXPECT_EQ(p.ox, (pen + bm.left) * sx) << static_cast<char>(cp);
      EXPECT_EQ(p.oy, (face_->ascent() - bm.top) * sy) << static_cast<char>(cp);
      EXPECT_EQ(p.w, bm.width * sx);
      EXPECT_EQ(p.h, bm.height * sy);
    }
    pen += bm.advance;
  }
  // textWidth reports the unscaled pen position after the last advance, including the space.
  EXPECT_EQ(fonts_.textWidth(font_, "Ab c"), pen);
}

TEST_F(FontSetTest, EachGlyphIsMadeOnceAndMeasuredAlikeBeforeAndAfter) {
  // The width is measured before any glyph exists, and it must match the width measured
  // afterwards, once the glyphs are cached.
  const int before = fonts_.textWidth(font_, "abba");
  layout("abba", 1, 1);
  layout("baab", 1, 1);
  EXPECT_EQ(made_['a'], 1);
  EXPECT_EQ(made_['b'], 1);
  EXPECT_EQ(fonts_.textWidth(font_, "abba"), before);
  EXPECT_EQ(fonts_.textHeight(font_), face_->lineHeight());
}

TEST_F(FontSetTest, AGlyphWithoutTextureIsSkippedButKeepsItsAdvance) {
  const auto placed = layout("xy", 1, 1, U"x");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].codepoint, 'y');
  // The refused 'x' still moves the pen, so 'y' starts at the advance of 'x' plus its own left
  // bearing.
  EXPECT_EQ(placed[0].ox, static_cast<float>(face_->advance('x') + face_->render('y').left));
  // Not asked again: the refusal is kept like any glyph.
  EXPECT_TRUE(layout("x", 1, 1, U"x").empty());
  EXPECT_EQ(made_['x'], 1);
}

TEST_F(FontSetTest, NoFontMeansNothing) {
  const std::vector<uint8_t> junk(64, 7);
  EXPECT_EQ(fonts_.load(junk, 24), -1);
  EXPECT_EQ(fonts_.load(bytes_, 0), -1);
  // Only handle 0 was loaded, and the two failed loads above returned -1, so none of these handles
  // is valid. Every query on them gives 0, and layout calls neither callback.
  for (FontHandle bad : {-1, 1, 5}) {
    EXPECT_FALSE(fonts_.valid(bad));
    EXPECT_EQ(fonts_.textWidth(bad, "abc"), 0);
    EXPECT_EQ(fonts_.textHeight(bad), 0);
    int calls = 0;
    fonts_.layout(
        bad, "abc", 1, 1, [&](const GlyphBitmap&, FakeTexture*) { return ++calls > 0; },
        [&](const FontSet<FakeTexture>::Glyph&, float, float, float, float) { ++calls; });
    EXPECT_EQ(calls, 0);
  }
}

TEST(QuadGeometry, VisibleWhenSomeOfTheQuadCanReachTheCanvas) {
  struct Case {
    const char* what;
    float px, py, ox, oy, w, h, degrees;
    bool visible;
  };
  // The canvas is 100x80. Touching an edge does not count as visible, but overlapping by 0.5 does.
  // A negative width mirrors the quad to the left of the pivot. A turned quad is bounded by the
  // circle of radius sqrt(6² + 8²) = 10 around the pivot, so a pivot at -9 reaches 1 pixel in,
  // while one at -11 stays out.
  const Case cases[] = {
      {"inside", 50, 50, 0, 0, 10, 10, 0, true},
      {"left of it", -20, 50, 0, 0, 10, 10, 0, false},
      {"touching the left edge", -10, 50, 0, 0, 10, 10, 0, false},
      {"over the left edge", -10, 50, 0, 0, 10.5f, 10, 0, true},
      {"right of it", 100, 50, 0, 0, 10, 10, 0, false},
      {"below it", 50, 80, 0, 0, 10, 10, 0, false},
      {"above it", 50, -10, 0, 0, 10, 10, 0, false},
      {"offset onto it", -40, 50, 35, 0, 10, 10, 0, true},
      {"mirrored onto it", 5, 50, 0, 0, -10, 10, 0, true},
      {"mirrored off it", 0, 50, 0, 0, -10, 10, 0, false},
      {"no width", 50, 50, 0, 0, 0, 10, 0, false},
      {"no height", 50, 50, 0, 0, 10, 0, 0, false},
      // Turned: bounded by the circle round the pivot, radius |(|ox|+|w|, |oy|+|h|)| = 10.
      {"turned, circle reaches in", -9, 50, 0, 0, 6, 8, 30, true},
      {"turned, circle stays out", -11, 50, 0, 0, 6, 8, 30, false},
      {"turned, no width", 50, 50, 0, 0, 0, 8, 30, false},
  };
  for (const Case& c : cases) {
    const double rad = c.degrees * (3.14159265358979323846 / 180.0);
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    EXPECT_EQ(quadVisible(c.px, c.py, c.ox, c.oy, c.w, c.h, cs, sn, 100, 80), c.visible) << c.what;
  }
}

TEST(QuadGeometry, RotationCacheGivesTheCosineAndSineOfEachAngle) {
  RotationCache rotation;
  float cs = 0, sn = 0;
  // Angles 90 and 0 repeat, so later requests can be answered from the cache. Each answer must
  // still equal the float of the double-precision cosine and sine exactly.
  for (float degrees : {90.0f, 0.0f, 90.0f, 90.0f, -30.0f, 0.0f, 1e-3f}) {
    rotation.get(degrees, &cs, &sn);
    const double rad = degrees * (3.14159265358979323846 / 180.0);
    EXPECT_EQ(cs, static_cast<float>(std::cos(rad))) << degrees;
    EXPECT_EQ(sn, static_cast<float>(std::sin(rad))) << degrees;
  }
}

}  // namespace
}  // namespace zen
