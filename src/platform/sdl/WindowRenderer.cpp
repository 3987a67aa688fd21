#include "platform/sdl/WindowRenderer.h"

#include "platform/sdl/GlGraphics.h"

namespace zen {
namespace {

class GlWindowRenderer : public WindowRenderer {
 public:
  explicit GlWindowRenderer(std::unique_ptr<GlGraphics> g) : g_(std::move(g)) {}
  Graphics& graphics() override { return *g_; }
  void windowToCanvas(int wx, int wy, int* cx, int* cy) const override { g_->windowToCanvas(wx, wy, cx, cy); }
  void frameWaitsForSlot() override {
    g_->flushToGpu();
    g_->setPacedPresent(true);
  }

 private:
  std::unique_ptr<GlGraphics> g_;
};

}  // namespace

std::unique_ptr<WindowRenderer> makeWindowRenderer(RendererChoice renderer) {
  if (renderer == RendererChoice::Gl) {
    auto g = GlGraphics::create();
    return g ? std::make_unique<GlWindowRenderer>(std::move(g)) : nullptr;
  }
  return nullptr;
}

}  // namespace zen
