/*
 * Wraps FreeType to load one face at one pixel size from a byte buffer and render single code
 * points into top-row-first coverage bitmaps. load owns the font bytes together with the FreeType
 * library and face inside Impl, and render, hasGlyph and advance all work on that face. decodeText
 * turns a byte string into the code points these calls take.
 */
#include "platform/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

namespace zen {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<uint8_t> bytes;  // FreeType reads the face from here for its whole life
  // The face is released before the library that created it.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::unique_ptr<FontFace> FontFace::load(std::span<const uint8_t> ttfBytes, int pixelSize) {
  // Any early return below destroys impl, which frees whatever FreeType objects were already
  // created.
  if (ttfBytes.empty() || pixelSize <= 0 || pixelSize > 2048) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
  // The bytes are copied into Impl, so the caller's span need not outlive the font.
  impl->bytes.assign(ttfBytes.begin(), ttfBytes.end());
  if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face) !=
      0)
    return nullptr;
  if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
  std::unique_ptr<FontFace> font(new FontFace());
  const FT_Size_Metrics& m = impl->face->size->metrics;
  font->pixelSize_ = pixelSize;
  // Metrics are 26.6 fixed point; adding 63 before the shift rounds up. An ascender of 1000
  // (15.625 px) gives 1063 >> 6 = 16.
  font->ascent_ = static_cast<int>((m.ascender + 63) >> 6);
  // The descender is negative below the baseline, so its magnitude is rounded up the same way and
  // added.
  font->lineHeight_ = font->ascent_ + static_cast<int>((std::abs(m.descender) + 63) >> 6);
  // A face that reports no vertical metrics still gets a usable line height.
  if (font->lineHeight_ <= 0) font->lineHeight_ = pixelSize;
  font->impl_ = std::move(impl);
  return font;
}

FontFace::~FontFace() = default;

GlyphBitmap FontFace::render(uint32_t codepoint) const {
  GlyphBitmap g;
  FT_Face face = impl_->face;
  // When the glyph cannot be loaded, all fields stay zero, so callers see a blank glyph with no
  // advance.
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // Adding 32 rounds the 26.6 advance to the nearest whole pixel, unlike the ascent, which is
  // rounded up.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // Only 8-bit grey bitmaps are copied; other modes and empty bitmaps keep their metrics but get
  // width 0, which means nothing to draw.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * g.height);
  for (int row = 0; row < g.height; ++row) {
    // A negative pitch means the rows are stored bottom first.
    const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch
                                             : bm.buffer + static_cast<ptrdiff_t>(g.height - 1 - row) * -bm.pitch;
    std::copy(src, src + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(row) * g.width);
  }
  return g;
}

bool FontFace::hasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(impl_->face, codepoint) != 0; }

int FontFace::advance(uint32_t codepoint) const {
  FT_Face face = impl_->face;
  // Only the metrics are loaded, without rendering, so measuring text stays cheaper than drawing
  // it.
  if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0) return 0;
  return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

std::vector<uint32_t> decodeText(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    // The lead byte sets the continuation count: F0–F4 need 3, E0–EF need 2, and C2–DF need 1.
    // Every other byte (ASCII, stray continuation bytes, C0/C1, F5–FF) needs 0 and is taken as
    // Latin-1.
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : 0) : c >= 0xC2 ? 1 : 0;
    uint32_t cp = c;
    bool ok = extra > 0;
    if (ok) {
      // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
      // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      cp = c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) {
        // A sequence cut off by the end of the text or by a non-continuation byte is rejected.
        if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      // Overlong or surrogate forms are not UTF-8.
      if (ok && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) ||
                 (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
        ok = false;
    }
    if (ok) {
      out.push_back(cp);
      i += 1 + extra;
    } else {
      // On rejection only the lead byte is consumed, so the following bytes are decoded afresh; C3
      // followed by 'A' yields 0xC3 and then 'A'.
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace zen
