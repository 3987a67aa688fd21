#pragma once
// Places rectangles on one atlas page, row by row (shelves). Pure bookkeeping: the texture
// itself belongs to the renderer.
#include <optional>
#include <vector>

namespace zen {

struct AtlasSpot {
  int x = 0, y = 0;
};

class AtlasPacker {
 public:
  AtlasPacker(int width, int height) : width_(width), height_(height) {}
  // Finds room for a w x h rectangle; nullopt when the page has none left.
  std::optional<AtlasSpot> place(int w, int h);

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_;
  int top_ = 0;  // first row below the last shelf
  std::vector<Shelf> shelves_;
};

}  // namespace zen
