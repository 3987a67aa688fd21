#pragma once
// One TrueType face at one pixel size, rendered anti-aliased by FreeType. Knows nothing about
// textures: the renderer caches the glyph bitmaps it gets from here.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zen {

struct GlyphBitmap {
  int width = 0, height = 0;      // 0 for blank glyphs such as the space
  int left = 0;                   // pen position to the bitmap's left edge
  int top = 0;                    // baseline up to the bitmap's top row
  int advance = 0;                // pen movement, whole pixels
  std::vector<uint8_t> coverage;  // width * height, top row first
};

class FontFace {
 public:
  // nullptr when the bytes are not a font FreeType can read or the size is not positive.
  static std::unique_ptr<FontFace> load(std::span<const uint8_t> ttfBytes, int pixelSize);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }          // baseline below the top of a line
  int lineHeight() const { return lineHeight_; }  // ascent + descent
  GlyphBitmap render(uint32_t codepoint) const;
  // Whether the face draws this character itself (not its "missing glyph" box).
  bool hasGlyph(uint32_t codepoint) const;
  int advance(uint32_t codepoint) const;

 private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int pixelSize_ = 0, ascent_ = 0, lineHeight_ = 0;
};

// Code points of a text: UTF-8 where it is valid, any other byte taken as Latin-1.
std::vector<uint32_t> decodeText(std::string_view text);

}  // namespace zen
