#pragma once
// The CPU renderer's canvas in plain memory: real pictures without a display, for screenshots of
// headless runs. Showing a frame only counts it.
#include <vector>

#include "platform/cpu/CanvasTarget.h"

namespace zen {

class MemoryCanvasTarget : public CanvasTarget {
 public:
  explicit MemoryCanvasTarget(std::vector<DisplayModeInfo> modes) : modes_(std::move(modes)) {}

  bool open(int width, int height, int /*depth*/) override {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    canvas_.assign(static_cast<size_t>(width) * height, 0u);
    return true;
  }
  void close() override {
    canvas_.clear();
    canvas_.shrink_to_fit();
    width_ = 0;
  }
  bool isOpen() const override { return !canvas_.empty(); }
  void setTitle(std::string_view) override {}
  std::vector<DisplayModeInfo> displayModes() override { return modes_; }
  CanvasPixel* pixels() override { return canvas_.data(); }
  int stride() const override { return width_; }
  void show() override { ++shown_; }

  int shownFrames() const { return shown_; }

 private:
  std::vector<DisplayModeInfo> modes_;
  std::vector<CanvasPixel> canvas_;
  int width_ = 0;
  int shown_ = 0;
};

}  // namespace zen
