#pragma once
// The OpenGL 3.3 drawing layer. Everything is drawn into a persistent off-screen canvas that is
// never cleared between frames (the game darkens it itself for trails); present() copies it to
// the window in one blit, letterboxed when the window is not the canvas size.
//
// Quads are batched: every image, glyph and small rectangle lives on shared atlas pages, so a
// run of draws with one blend mode is one instanced draw call. A batch is flushed only when the
// blend mode, texture or shader changes, and at present.
//
// Software GL is bound by the pixels it fills, and a texture fetch costs more than arithmetic:
// soft round glows (see RadialGlow.h) are computed in the shader from a profile fitted at load.
#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/FontSet.h"
#include "platform/Graphics.h"
#include "platform/QuadGeometry.h"
#include "platform/RadialGlow.h"
#include "platform/sdl/AtlasPacker.h"
#include "platform/sdl/GameWindow.h"

namespace zen {

class GlGraphics : public Graphics {
 public:
  // Creates the (hidden) window and the GL context; nullptr when either is impossible.
  // The context lives as long as this object, so images and fonts survive display re-opens.
  static std::unique_ptr<GlGraphics> create();
  ~GlGraphics() override;

  bool openDisplay(int width, int height, int depth) override;
  void closeDisplay() override;
  void setTitle(std::string_view title) override;
  std::vector<DisplayModeInfo> displayModes() override;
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

  // --- for the back end ---
  SDL_Window* window() const { return window_->sdl(); }
  bool isOpen() const { return open_; }
  // Window coordinates to canvas pixels (undoes the letterbox), clamped to the canvas.
  void windowToCanvas(int wx, int wy, int* cx, int* cy) const { window_->windowToCanvas(wx, wy, cx, cy); }
  // The frame slot was waited for: present may use vsync if it gives exactly 60 Hz. An
  // unpaced present (turbo) never waits for the display.
  void setPacedPresent(bool paced) { pacedPresent_ = paced; }
  // Hands the queued drawing to the rasteriser, so it works while the frame waits for its slot.
  void flushToGpu();
  // Raw canvas pixels, RGBA top row first (tests and screenshots).
  bool readCanvas(RgbaImage* out);
  // Submission path: instanced quads (default) or four expanded vertices per quad.
  void setInstancedQuads(bool instanced) {
    flush();
    instanced_ = instanced;
  }
  // Soft round glows computed in the shader (default) or fetched from their texture like any
  // image (for comparing the two).
  void setShaderGlows(bool enabled) {
    flush();
    shaderGlows_ = enabled;
  }
  // Computed glows drawn only as far out as they can change a pixel (default), or whole.
  void setGlowFringeCut(bool enabled) {
    flush();
    glowFringeCut_ = enabled;
  }
  // The canvas without an alpha channel (default) or with one (for comparing the two); the
  // canvas is made anew, black.
  void setCanvasAlpha(bool withAlpha) {
    flush();
    canvasAlpha_ = withAlpha;
    if (open_) createCanvas(width_, height_);
  }
  // Time spent in the last present (blit + swap), for the benchmarks.
  double lastPresentMs() const { return lastPresentMs_; }

 public:
  // One quad: pivot, corner offset from the pivot, size, rotation, texture rectangle, colour.
  struct Quad {
    float px, py, ox, oy;
    float w, h, cs, sn;
    float u0, v0, u1, v1;
    float r, g, b, a;  // premultiplied by a
  };

 private:
  GlGraphics() = default;
  bool initGl();

  enum class Shader { Sprite, Solid, Oval, Glow, Count };
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
  };
  struct Image {
    int width = 0, height = 0;
    GLuint texture = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool ownTexture = false;
    bool live = false;
    bool glow = false;  // drawn from the fitted profile when added
    RadialGlowProfile profile;
  };
  struct Page {
    GLuint texture = 0;
    AtlasPacker packer;
  };
  struct AtlasEntry {
    GLuint texture = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  using Fonts = FontSet<AtlasEntry>;

  // Places w x h premultiplied RGBA pixels (top row first) on an atlas page with a transparent
  // 1-pixel border; false when it does not fit any page.
  bool addToAtlas(int w, int h, const uint8_t* rgba, AtlasEntry* out);
  // A glyph's coverage as white on the atlas; false when it does not fit.
  bool makeGlyphTexture(const GlyphBitmap& bm, AtlasEntry* entry);
  // drawnShare: the part of the quad's frame actually drawn, for the covered-area figure.
  void submit(Shader shader, GLuint texture, const Quad& q, float drawnShare = 1.0f);
  bool primitiveQuad(float x, float y, float w, float h, Quad* q);
  void flush();
  void applyBlend(int blend);
  void rotationOf(float degrees, float* cs, float* sn) { rotation_.get(degrees, cs, sn); }
  bool createCanvas(int width, int height);
  bool createCanvasAs(GLint format, int width, int height);
  void destroyCanvas();
  void updateSwapInterval();

  std::unique_ptr<GameWindow> window_;
  SDL_GLContext context_ = nullptr;
  bool open_ = false;
  int width_ = 0, height_ = 0;
  int maxTextureSize_ = 4096;

  GLuint canvasFbo_ = 0, canvasTexture_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vboBytes_ = 0;
  int iboQuads_ = 0;
  GLuint programs_[static_cast<int>(Shader::Count)] = {};
  GLint toClip_[static_cast<int>(Shader::Count)] = {};

  std::vector<Page> pages_;
  std::vector<Image> images_;
  Fonts fonts_;
  FontHandle font_ = -1;
  AtlasEntry white_;  // a white block for rectangles drawn in the sprite batch

  // The batch being built, and what it was built for.
  std::vector<Quad> quads_;
  std::vector<Quad> expanded_;
  Shader batchShader_ = Shader::Sprite;
  GLuint batchTexture_ = 0;
  int batchBlend_ = kBlendAlpha;
  // What GL has bound now, to skip redundant state changes.
  GLuint boundProgram_ = 0, boundTexture_ = 0;
  int boundBlend_ = -1;
  bool instanced_ = true;
  bool shaderGlows_ = true;
  bool glowFringeCut_ = true;
  bool canvasAlpha_ = false;

  RotationCache rotation_;

  RenderStats frameStats_, lastStats_;
  double lastPresentMs_ = 0;
  bool pacedPresent_ = false;
  bool vsyncCapable_ = false;
  int swapInterval_ = -1;
};

}  // namespace zen
