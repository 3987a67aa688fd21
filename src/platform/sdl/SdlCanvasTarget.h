#pragma once
// The CPU renderer's canvas on screen through SDL's window surface, with no GL loaded: SDL is
// told not to back the surface with an accelerated renderer (which would bring a GL driver, and
// with no GPU llvmpipe, back into the process).
//
// In a window of the canvas size the canvas is the window surface itself, so a present is one
// update of the window (no copy). Full screen, the canvas is memory of its own, scaled into the
// surface with black bars. Should the window change size under the game, the canvas moves to
// memory of its own at the next show().
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/cpu/CanvasTarget.h"
#include "platform/sdl/GameWindow.h"

namespace zen {

class SdlCanvasTarget : public CanvasTarget {
 public:
  // The hidden window; nullptr when SDL cannot make one.
  static std::unique_ptr<SdlCanvasTarget> create();

  bool open(int width, int height, int depth) override;
  void close() override;
  bool isOpen() const override { return open_; }
  void setTitle(std::string_view title) override { window_->setTitle(title); }
  std::vector<DisplayModeInfo> displayModes() override { return window_->displayModes(); }
  CanvasPixel* pixels() override { return canvas_; }
  int stride() const override { return stride_; }
  void show() override;

  const GameWindow& window() const { return *window_; }
  // Whether the canvas is the window surface (no copy at present).
  bool canvasIsSurface() const { return surface_ != nullptr; }
  // Time spent in the last show(), for the benchmarks.
  double lastShowMs() const { return lastShowMs_; }

 private:
  explicit SdlCanvasTarget(std::unique_ptr<GameWindow> window) : window_(std::move(window)) {}
  // Moves the canvas into memory of its own, keeping the picture.
  void leaveSurface();
  void showScaled();

  std::unique_ptr<GameWindow> window_;
  bool open_ = false;
  int width_ = 0, height_ = 0;
  SDL_Surface* surface_ = nullptr;  // the window surface while the canvas is it
  std::vector<CanvasPixel> own_;    // the canvas otherwise
  CanvasPixel* canvas_ = nullptr;
  int stride_ = 0;
  double lastShowMs_ = 0;
};

}  // namespace zen
