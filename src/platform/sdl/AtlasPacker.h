#pragma once
// Places rectangles on one square atlas page, row by row (shelves). Pure bookkeeping: the
// texture itself belongs to the renderer.
#include <optional>
#include <vector>

namespace zen {

struct AtlasSpot {
  int x = 0, y = 0;
};

class AtlasPacker {
 public:
  explicit AtlasPacker(int size) : size_(size) {}
  int size() const { return size_; }
  // Finds room for a w x h rectangle; nullopt when the page has none left.
  std::optional<AtlasSpot> place(int w, int h);

 private:
  struct Shelf {
    int y, height, used;
  };
  int size_;
  int top_ = 0;  // first row below the last shelf
  std::vector<Shelf> shelves_;
};

}  // namespace zen
