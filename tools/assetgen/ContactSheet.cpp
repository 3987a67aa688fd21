/*
 * Lays named images out on one review sheet. A first pass packs cells left to right into rows of a
 * fixed 1600-pixel width and records each cell's corner and magnification; the last row then sets
 * the sheet height. A second pass paints the gridded grey background, then each label, a magnified
 * copy, and a copy beside it with black shown as checkerboard.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstring>

namespace ag {

// Each image appears twice: as the game draws it additively (on black), and
// with its transparent pixels shown as a checkerboard, which exposes holes.
Image contactSheet(const std::vector<NamedImage>& images) {
  const int sheetW = 1600, pad = 10, labelH = 20;
  struct Place {
    int x, y, mag;
  };
  std::vector<Place> places;
  int x = pad, y = pad, rowH = 0;
  for (const NamedImage& ni : images) {
    int big = std::max(ni.img.w, ni.img.h);
    // Magnification aims for about 144 pixels on the longer side: a 16-pixel image gives 9,
    // clamped to 8, and a 200-pixel image gives 0, raised to 1.
    int mag = std::clamp(144 / big, 1, 8);
    int cellW = std::max(2 * ni.img.w * mag + 3 * pad, labelWidth(ni.name, 1) + 2 * pad);
    int cellH = ni.img.h * mag + labelH + 2 * pad;
    if (x + cellW > sheetW - pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    places.push_back({x, y, mag});
    x += cellW + pad;
    rowH = std::max(rowH, cellH);
  }
  Image sheet;
  sheet.w = sheetW;
  sheet.h = y + rowH + pad;
  sheet.rgb.assign(static_cast<size_t>(sheet.w) * sheet.h * 3, 72);
  // grid lines every 16 px
  for (int yy = 0; yy < sheet.h; ++yy)
    for (int xx = 0; xx < sheet.w; ++xx)
      if (xx % 16 == 0 || yy % 16 == 0) std::memset(sheet.at(xx, yy), 84, 3);

  const uint8_t labelCol[3] = {235, 235, 235};
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& im = images[i].img;
    const Place& pl = places[i];
    drawLabel(sheet, pl.x + pad, pl.y + 4, images[i].name, 1, labelCol);
    int ox = pl.x + pad, oy = pl.y + labelH;
    int ox2 = ox + im.w * pl.mag + pad;
    for (int yy = 0; yy < im.h * pl.mag; ++yy)
      for (int xx = 0; xx < im.w * pl.mag; ++xx) {
        const uint8_t* s = im.at(xx / pl.mag, yy / pl.mag);
        std::memcpy(sheet.at(ox + xx, oy + yy), s, 3);
        uint8_t* t = sheet.at(ox2 + xx, oy + yy);
        // Only pure black counts as transparent; any non-zero channel is copied unchanged.
        if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
          uint8_t c = (((xx / 4) + (yy / 4)) & 1) ? 150 : 115;
          std::memset(t, c, 3);
        } else {
          std::memcpy(t, s, 3);
        }
      }
  }
  return sheet;
}

}  // namespace ag
