#pragma once
// A canvas in plain memory for the CPU renderer's tests, with rows padded to show that the
// renderer honours the stride.
#include <vector>

#include "platform/cpu/CanvasTarget.h"

namespace zen {

class TestCanvas : public CanvasTarget {
 public:
  bool open(int width, int height, int) override {
    width_ = width, height_ = height;
    pixels_.assign(static_cast<size_t>(stride()) * height, 0xAB000000u);
    return true;
  }
  void close() override { pixels_.clear(); }
  bool isOpen() const override { return !pixels_.empty(); }
  void setTitle(std::string_view) override {}
  std::vector<DisplayModeInfo> displayModes() override { return {{width_, height_, 32, 60}}; }
  CanvasPixel* pixels() override { return pixels_.data(); }
  int stride() const override { return width_ + 3; }
  void show() override { ++shows; }

  int shows = 0;

 private:
  int width_ = 0, height_ = 0;
  std::vector<CanvasPixel> pixels_;
};

}  // namespace zen
