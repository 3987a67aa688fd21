#pragma once
// The drawing layer on the CPU, for machines whose OpenGL is a software rasteriser and for
// pictures without a display. It draws what GlGraphics draws, pixel for pixel as near as it
// can: the same texel centres, premultiplied blending, oval edges and computed glows.
//
// Drawing calls are recorded; present() executes the frame's commands, threads drawing every
// command clipped to a band of rows at a time, then shows the canvas through the target. Once
// enough commands are recorded, the workers start on them while the frame is still being
// made, so the game's logic and the drawing overlap.
// The kernels are built per instruction set and chosen at run time (RasterKernels.h).
//
// Faster than a general rasteriser on this draw model because: rows are walked over the exact
// span of each rotated quad; a texel block table gives the four texels a pixel filters in one
// 16-byte load; weights are 8-bit, so channel arithmetic stays in 16-bit lanes.
#include <memory>
#include <string>
#include <vector>

#include "platform/FontSet.h"
#include "platform/Graphics.h"
#include "platform/QuadGeometry.h"
#include "platform/RadialGlow.h"
#include "platform/cpu/BandPool.h"
#include "platform/cpu/CanvasTarget.h"
#include "platform/cpu/RasterCommand.h"

namespace zen {

struct RgbaImage;

class CpuGraphics : public Graphics {
 public:
  // threads: how many draw at present (the caller and workers); 0 means one per core.
  explicit CpuGraphics(CanvasTarget& target, int threads = 0);
  ~CpuGraphics() override;

  bool openDisplay(int width, int height, int depth) override;
  void closeDisplay() override;
  void setTitle(std::string_view title) override { target_.setTitle(title); }
  std::vector<DisplayModeInfo> displayModes() override { return target_.displayModes(); }
  int width() const override { return width_; }
  int height() const override { return height_; }

  ImageHandle loadImage(const std::string& path) override;
  int imageWidth(ImageHandle image) const override;
  int imageHeight(ImageHandle image) const override;
  ImageHandle grabScreen() override;
  void freeImage(ImageHandle image) override;

  void drawImage(ImageHandle image, float x, float y) override;
  void fillRect(float x, float y, float w, float h) override;
  void fillOval(float x, float y, float w, float h) override;

  FontHandle loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) override;
  void setFont(FontHandle font) override { font_ = font; }
  FontHandle currentFont() const override { return font_; }
  void drawText(std::string_view text, float x, float y) override;
  int textWidth(std::string_view text) const override;
  int textHeight(std::string_view text) const override;

  void present() override;
  void clear() override;
  bool saveScreenshot(const std::string& path) override;
  RenderStats lastFrameStats() const override { return lastStats_; }

  // --- for back ends, tests and benchmarks ---
  bool isOpen() const { return open_; }
  CanvasTarget& target() { return target_; }
  // Draws what has been recorded so far, without showing it.
  void drawPending();
  // The canvas, RGBA top row first, after drawing what is pending.
  bool readCanvas(RgbaImage* out);
  // The kernels in use (the best this processor runs unless changed).
  void setKernels(const RasterKernels& kernels) {
    finishEarlyBatch();
    kernels_ = &kernels;
  }
  const RasterKernels& kernels() const { return *kernels_; }
  int threads() const { return pool_.threads(); }
  // The bands of rows the canvas is drawn in, a few per thread.
  int bands() const;

 private:
  struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> blocks;
    TexelBlocks view;
    bool live = false;
    bool glow = false;  // drawn from the fitted profile when added
    RadialGlowProfile profile;
  };
  using Fonts = FontSet<std::unique_ptr<Image>>;
  // A quad as GL's renderer builds it: pivot, corner offset from it, size, rotation.
  struct Quad {
    float px, py, ox, oy, w, h, cs, sn;
  };

  static std::unique_ptr<Image> makeImage(int width, int height, const std::vector<uint32_t>& texels,
                                          bool transparentEdge);
  const Image* liveImage(ImageHandle image) const;
  static bool makeGlyphImage(const GlyphBitmap& bm, std::unique_ptr<Image>* image);
  // The draw state's alpha, or false when the state would leave nothing on the canvas.
  bool visibleAlpha(float* alpha) const;
  void rotationOf(float degrees, float* cs, float* sn) { rotation_.get(degrees, cs, sn); }
  // Records q as a command of this kind with the state's colour; false when off the canvas.
  bool record(RasterKind kind, const Quad& q, float alpha, RasterCommand* command);
  // A rectangle or oval with the current scale and rotation.
  void recordShape(RasterKind kind, float x, float y, float w, float h);
  void drawBand(int band, const std::vector<RasterCommand>& commands);
  // Adds a command to the frame; hands a batch to the workers when they are free for it.
  void push(const RasterCommand& command);
  // Waits for the batch the workers draw early, helping with what is left of it.
  void finishEarlyBatch();

  CanvasTarget& target_;
  BandPool pool_;
  const RasterKernels* kernels_;
  bool open_ = false;
  int width_ = 0, height_ = 0;

  std::vector<std::unique_ptr<Image>> images_;
  Fonts fonts_;
  FontHandle font_ = -1;

  std::vector<RasterCommand> commands_;    // recorded, not yet drawn
  std::vector<RasterCommand> earlyBatch_;  // drawn by the workers while the frame goes on
  RotationCache rotation_;
  RenderStats frameStats_, lastStats_;
};

}  // namespace zen
