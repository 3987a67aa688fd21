#pragma once
// Where the CPU renderer's picture lives and how it is shown: a window surface, or plain memory
// for pictures without a display. The renderer draws into pixels() and calls show() once a frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace zen {

// One canvas pixel: 0x00RRGGBB (the top byte is ignored and may hold anything).
using CanvasPixel = uint32_t;

class CanvasTarget {
 public:
  virtual ~CanvasTarget() = default;

  // Opens (or re-opens) the display with a canvas of width x height; depth 0 is a window,
  // anything else the full screen. False when impossible; the previous display is then gone.
  virtual bool open(int width, int height, int depth) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void setTitle(std::string_view title) = 0;
  virtual std::vector<DisplayModeInfo> displayModes() = 0;

  // The persistent canvas: width x height pixels, rows stride() pixels apart. It keeps its
  // contents between frames; it may move across open() and show() (a window resized under the
  // game), so it is asked for again rather than kept.
  virtual CanvasPixel* pixels() = 0;
  virtual int stride() const = 0;

  // Puts the canvas on screen (letterboxed when the display is not the canvas size). Called
  // when every command of the frame has been drawn.
  virtual void show() = 0;
};

}  // namespace zen
