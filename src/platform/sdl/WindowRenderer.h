#pragma once
// A renderer that draws into the game's SDL window, as the SDL back end sees it: the drawing
// layer, plus the window's coordinates and the frame's timing.
#include <memory>

#include "platform/Graphics.h"
#include "platform/RendererChoice.h"

namespace zen {

class WindowRenderer {
 public:
  virtual ~WindowRenderer() = default;
  virtual Graphics& graphics() = 0;
  // Window coordinates to canvas pixels (undoes the letterbox), clamped to the canvas.
  virtual void windowToCanvas(int wx, int wy, int* cx, int* cy) const = 0;
  // The frame is drawn and waits for its 60 Hz slot: the renderer may start rasterising it
  // now, and its next present may wait for the display's vsync.
  virtual void frameWaitsForSlot() = 0;
};

// The renderer chosen (Gl or Cpu, not Auto) with its hidden window; nullptr when impossible.
std::unique_ptr<WindowRenderer> makeWindowRenderer(RendererChoice renderer);

}  // namespace zen
