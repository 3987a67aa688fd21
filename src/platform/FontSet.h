#pragma once
// The fonts a renderer has loaded and the glyphs it has drawn from them, with the text layout
// both renderers share. The renderer supplies only what differs: how a glyph's coverage becomes
// its texture (GlyphTexture), and how a placed glyph is drawn.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/FontFace.h"
#include "platform/Graphics.h"

namespace zen {

template <class GlyphTexture>
class FontSet {
 public:
  struct Glyph {
    int left = 0, top = 0, advance = 0;
    int width = 0, height = 0;  // 0 when there is nothing to draw (blank, or no texture made)
    GlyphTexture texture{};
  };

  // -1 when the bytes are not a font or the size is not positive.
  FontHandle load(std::span<const uint8_t> ttfBytes, int pixelSize) {
    auto face = FontFace::load(ttfBytes, pixelSize);
    if (!face) return -1;
    fonts_.push_back(Font{std::move(face), {}});
    return static_cast<FontHandle>(fonts_.size() - 1);
  }

  bool valid(FontHandle font) const { return font >= 0 && font < static_cast<int>(fonts_.size()); }

  // Measured without making textures: glyphs not drawn yet are asked of the face.
  int textWidth(FontHandle font, std::string_view text) const {
    if (!valid(font)) return 0;
    const Font& f = fonts_[font];
    int w = 0;
    for (uint32_t cp : decodeText(text)) {
      auto it = f.glyphs.find(cp);
      w += it != f.glyphs.end() ? it->second.advance : f.face->advance(cp);
    }
    return w;
  }

  int textHeight(FontHandle font) const { return valid(font) ? fonts_[font].face->lineHeight() : 0; }

  // Places the text's glyphs with the top of its line at the pivot, scaled by (scaleX, scaleY):
  // place(glyph, ox, oy, w, h) gets each glyph that has a texture, offset (ox, oy) from the
  // pivot and sized w x h, before any rotation. A glyph met for the first time gets its texture
  // from make(bitmap, &texture), which returns false when it cannot make one.
  template <class Make, class Place>
  void layout(FontHandle font, std::string_view text, float scaleX, float scaleY, Make&& make, Place&& place) {
    if (!valid(font)) return;
    Font& f = fonts_[font];
    const int ascent = f.face->ascent();
    int pen = 0;
    for (uint32_t cp : decodeText(text)) {
      const Glyph& g = glyph(f, cp, make);
      if (g.width > 0)
        place(g, (pen + g.left) * scaleX, (ascent - g.top) * scaleY, g.width * scaleX, g.height * scaleY);
      pen += g.advance;
    }
  }

 private:
  struct Font {
    std::unique_ptr<FontFace> face;
    std::unordered_map<uint32_t, Glyph> glyphs;
  };

  template <class Make>
  const Glyph& glyph(Font& font, uint32_t codepoint, Make& make) {
    auto it = font.glyphs.find(codepoint);
    if (it != font.glyphs.end()) return it->second;
    GlyphBitmap bm = font.face->render(codepoint);
    Glyph g;
    g.advance = bm.advance;
    g.left = bm.left;
    g.top = bm.top;
    if (bm.width > 0 && bm.height > 0 && make(bm, &g.texture)) {
      g.width = bm.width;
      g.height = bm.height;
    }
    return font.glyphs.emplace(codepoint, std::move(g)).first->second;
  }

  std::vector<Font> fonts_;
};

}  // namespace zen
