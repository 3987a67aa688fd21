/*
 * Puts the two renderers behind WindowRenderer. The GL one passes coordinates and pacing to
 * GlGraphics. The CPU one owns an SdlCanvasTarget and a CpuGraphics that draws into it.
 * makeWindowRenderer builds one of them, or gives nullptr when its part cannot be created.
 */
#include "platform/sdl/WindowRenderer.h"

#include "platform/cpu/CpuGraphics.h"
#include "platform/sdl/GlGraphics.h"
#include "platform/sdl/SdlCanvasTarget.h"

namespace zen {
namespace {

class GlWindowRenderer : public WindowRenderer {
 public:
  explicit GlWindowRenderer(std::unique_ptr<GlGraphics> g) : g_(std::move(g)) {}
  Graphics& graphics() override { return *g_; }
  void windowToCanvas(int wx, int wy, int* cx, int* cy) const override { g_->windowToCanvas(wx, wy, cx, cy); }
  void frameWaitsForSlot() override {
    // The queued drawing goes to the GPU now, and only then is the next present allowed to wait
    // for vsync.
    g_->flushToGpu();
    g_->setPacedPresent(true);
  }

 private:
  std::unique_ptr<GlGraphics> g_;
};

class CpuWindowRenderer : public WindowRenderer {
 public:
  // target_ is declared before g_, so the target exists when g_ is built on it, and g_ is
  // destroyed before it.
  explicit CpuWindowRenderer(std::unique_ptr<SdlCanvasTarget> target) : target_(std::move(target)), g_(*target_) {}
  Graphics& graphics() override { return g_; }
  void windowToCanvas(int wx, int wy, int* cx, int* cy) const override {
    target_->window().windowToCanvas(wx, wy, cx, cy);
  }
  // The window surface has no vsync to wait for; the frame is drawn while it waits.
  void frameWaitsForSlot() override { g_.drawPending(); }

 private:
  std::unique_ptr<SdlCanvasTarget> target_;
  CpuGraphics g_;
};

}  // namespace

std::unique_ptr<WindowRenderer> makeWindowRenderer(RendererChoice renderer) {
  if (renderer == RendererChoice::Gl) {
    auto g = GlGraphics::create();
    return g ? std::make_unique<GlWindowRenderer>(std::move(g)) : nullptr;
  }
  // Every choice but Gl gets the CPU renderer.
  auto target = SdlCanvasTarget::create();
  return target ? std::make_unique<CpuWindowRenderer>(std::move(target)) : nullptr;
}

}  // namespace zen
