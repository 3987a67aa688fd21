#include "platform/sdl/AtlasPacker.h"

namespace zen {

std::optional<AtlasSpot> AtlasPacker::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // The best existing shelf is the lowest one it fits in, so small glyphs don't claim tall rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height >= h && width_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  }
  // A shelf much taller than the rectangle wastes space: open a new one while there is room.
  if (best && best->height > h + h / 2 + 4 && height_ - top_ >= h) best = nullptr;
  if (!best) {
    if (height_ - top_ < h) return std::nullopt;
    shelves_.push_back({top_, h, 0});
    top_ += h;
    best = &shelves_.back();
  }
  AtlasSpot spot{best->used, best->y};
  best->used += w;
  return spot;
}

}  // namespace zen
