#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/FontFace.h"

namespace zen {
namespace {

std::vector<uint8_t> fontBytes(const char* path = ZENTARA_TEST_FONT) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two faces built into the game: menus, title and score tables; in-game texts and name entry.
constexpr const char* kBuiltInFaces[] = {ZENTARA_TEST_MAIN_FONT, ZENTARA_TEST_FONT};

TEST(DecodeText, Utf8AndLatin1) {
  struct Case {
    std::string text;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"Ab 1", {'A', 'b', ' ', '1'}},
      {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // UTF-8 é
      {"\xE9t\xE9", {0xE9, 't', 0xE9}},          // the same word in Latin-1
      {"\xE2\x82\xAC", {0x20AC}},                // euro sign, three bytes
      {"\xF0\x9F\x99\x82", {0x1F642}},           // four bytes
      {"\xC3", {0xC3}},                          // cut short
      {"\xC0\xAF", {0xC0, 0xAF}},                // overlong slash is not UTF-8
      {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},      // surrogate half
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeText(c.text), c.expected) << c.text;
}

TEST(FontFace, MetricsFollowThePixelSize) {
  auto bytes = fontBytes();
  ASSERT_FALSE(bytes.empty()) << ZENTARA_TEST_FONT;
  auto small = FontFace::load(bytes, 15);
  auto large = FontFace::load(bytes, 32);
  ASSERT_TRUE(small && large);
  EXPECT_GT(small->advance('A'), 0);
  EXPECT_GT(large->advance('A'), small->advance('A'));
  EXPECT_GE(large->lineHeight(), 32 * 8 / 10);
  EXPECT_LE(large->lineHeight(), 32 * 2);
  EXPECT_GT(large->ascent(), 0);
  EXPECT_LT(large->ascent(), large->lineHeight());
  GlyphBitmap a = large->render('A');
  EXPECT_GT(a.width, 0);
  EXPECT_GT(a.height, 0);
  EXPECT_LE(a.top, large->ascent());
  EXPECT_EQ(a.coverage.size(), static_cast<size_t>(a.width) * a.height);
  // Anti-aliased: partly covered pixels exist.
  bool partial = false;
  for (uint8_t c : a.coverage) partial |= c > 0 && c < 255;
  EXPECT_TRUE(partial);
  GlyphBitmap space = large->render(' ');
  EXPECT_EQ(space.width * space.height, 0);
  EXPECT_GT(space.advance, 0);
}

TEST(FontFace, RefusesWhatIsNotAFont) {
  std::vector<uint8_t> junk(1000, 0x42);
  EXPECT_EQ(FontFace::load(junk, 20), nullptr);
  EXPECT_EQ(FontFace::load({}, 20), nullptr);
  auto bytes = fontBytes();
  EXPECT_EQ(FontFace::load(bytes, 0), nullptr);
}

TEST(FontFaceGlyphs, BuiltInFacesDrawEveryCharacterTheGameCanShow) {
  // Menu labels and key names are ASCII; score-table names come from other players and the name
  // entry, which takes any printable Latin-1.
  std::vector<uint32_t> shown;
  for (uint32_t c = 0x20; c <= 0x7E; ++c) shown.push_back(c);
  for (uint32_t c = 0xA0; c <= 0xFF; ++c) shown.push_back(c);
  for (const char* path : kBuiltInFaces) {
    auto face = FontFace::load(fontBytes(path), 20);
    ASSERT_TRUE(face) << path;
    std::string missing;
    for (uint32_t c : shown)
      if (!face->hasGlyph(c)) missing += " " + std::to_string(c);
    EXPECT_EQ(missing, "") << path;
  }
}

TEST(FontFaceGlyphs, SignsLookLikeThemselves) {
  // "Hi-Scores", "Dual-Analog", "Numpad -" and the display size "1024*768" must not read as a
  // dot or a degree sign: a hyphen is a bar, an asterisk has its arms meet in the middle.
  for (const char* path : kBuiltInFaces) {
    SCOPED_TRACE(path);
    auto face = FontFace::load(fontBytes(path), 40);
    ASSERT_TRUE(face);
    const GlyphBitmap hyphen = face->render('-');
    EXPECT_GE(hyphen.width, 2 * hyphen.height) << "hyphen " << hyphen.width << "x" << hyphen.height;
    const GlyphBitmap star = face->render('*');
    ASSERT_GT(star.width * star.height, 0);
    EXPECT_GT(star.coverage[static_cast<size_t>(star.height / 2) * star.width + star.width / 2], 128)
        << "asterisk hollow in the middle";
    EXPECT_GT(star.top - star.height, 0) << "asterisk should sit above the baseline";
  }
}

}  // namespace
}  // namespace zen
