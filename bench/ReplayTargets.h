#pragma once
// Two ways to draw a recorded stream on a real window: the game's own renderer (through the
// Graphics interface of the real back end) and a reference adapter onto SDL2's SDL_Renderer,
// the batched 2D API a developer would otherwise pick.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/DrawStream.h"
#include "platform/FontFace.h"
#include "platform/cpu/CpuGraphics.h"

namespace zen::bench {

class ReplayTarget {
 public:
  virtual ~ReplayTarget() = default;
  virtual const char* name() const = 0;
  // Loads what the scene draws with (once per file or font).
  virtual void prepare(const Scene& scene) = 0;
  // Draws one recorded frame and presents it, unpaced.
  virtual void drawFrame(const Scene& scene, const std::vector<DrawOp>& frame) = 0;
  // The picture last presented, as a 24-bit BMP.
  virtual bool screenshot(const std::string& path) = 0;
  // Makes this target's GL context current (the two share one thread).
  virtual void activate() {}
};

// A stream replayed through one of the game's Graphics implementations.
class GraphicsReplay : public ReplayTarget {
 public:
  explicit GraphicsReplay(Graphics& g) : g_(g) {}
  void prepare(const Scene& scene) override;
  void drawFrame(const Scene& scene, const std::vector<DrawOp>& frame) override;
  bool screenshot(const std::string& path) override { return g_.saveScreenshot(path); }
  RenderStats lastFrameStats() const { return g_.lastFrameStats(); }

 private:
  Graphics& g_;
  std::unordered_map<std::string, ImageHandle> images_;
  std::map<std::pair<const uint8_t*, int>, FontHandle> fonts_;
  std::vector<ImageHandle> sceneImages_;
  std::vector<FontHandle> sceneFonts_;
};

// The game's renderer on OpenGL (the context current when it is made).
class GameRendererTarget : public GraphicsReplay {
 public:
  explicit GameRendererTarget(Graphics& g);
  const char* name() const override { return "game"; }
  void prepare(const Scene& scene) override;
  void activate() override;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// The canvas (plain memory unless another is given) and the CPU renderer on it, made before the
// replay refers to them.
struct CpuRendererParts {
  CpuRendererParts(int width, int height, int threads, std::unique_ptr<CanvasTarget> shownOn);
  std::unique_ptr<CanvasTarget> canvas;
  std::unique_ptr<CpuGraphics> graphics;
};

// The CPU renderer drawing into plain memory (its drawing alone, nothing shown), or showing its
// frames where it is given.
class CpuRendererTarget : private CpuRendererParts, public GraphicsReplay {
 public:
  // threads 0: one per core. shownOn: where frames are shown (e.g. a window); plain memory if null.
  CpuRendererTarget(int width, int height, int threads = 0, std::unique_ptr<CanvasTarget> shownOn = nullptr)
      : CpuRendererParts(width, height, threads, std::move(shownOn)), GraphicsReplay(*graphics) {}
  const char* name() const override { return "cpu"; }
  CpuGraphics& cpuGraphics() { return *graphics; }
};

class SdlRendererTarget : public ReplayTarget {
 public:
  // A window of its own at (x, y); nullptr when SDL_Renderer cannot start.
  static std::unique_ptr<SdlRendererTarget> create(int width, int height, int x, int y);
  ~SdlRendererTarget() override;
  const char* name() const override { return "sdl"; }
  void prepare(const Scene& scene) override;
  void drawFrame(const Scene& scene, const std::vector<DrawOp>& frame) override;
  bool screenshot(const std::string& path) override;
  std::string driverName() const;

 private:
  struct Texture {
    SDL_Texture* tex = nullptr;
    int width = 0, height = 0;
  };
  struct Glyph {
    SDL_Rect src{};
    int left = 0, top = 0, advance = 0;
  };
  struct Font {
    std::unique_ptr<FontFace> face;
    SDL_Texture* atlas = nullptr;
    std::unordered_map<uint32_t, Glyph> glyphs;
  };
  SdlRendererTarget() = default;
  Texture textureFromRgba(int w, int h, const uint8_t* rgba);
  Font* font(const StampingGraphics::FontSource& src);
  void drawOp(const Scene& scene, const DrawOp& op);
  bool setMods(SDL_Texture* tex, const DrawOp& op);

  int width_ = 0, height_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  Texture white_, disc_;
  std::unordered_map<std::string, Texture> images_;
  std::map<std::pair<const uint8_t*, int>, std::unique_ptr<Font>> fonts_;
  std::vector<Texture> sceneImages_;
  std::vector<Font*> sceneFonts_;
};

}  // namespace zen::bench
