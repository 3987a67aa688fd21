/*
 * Replays recorded draw streams three ways: through the game's Graphics interface (GraphicsReplay,
 * and GameRendererTarget, which also pins the GL window and context current when it is built),
 * through the CPU renderer on a canvas it owns (CpuRendererParts), and through SDL_Renderer
 * (SdlRendererTarget). Each target's prepare must run before drawFrame, because drawFrame looks up
 * images and fonts by index in the per-scene lists prepare rebuilds. The caches behind those lists
 * (by path, and by font-bytes address plus pixel size) outlive a scene, so each is loaded once.
 * SdlRendererTarget draws into an offscreen texture that keeps the picture between frames and
 * copies it to the window on each present.
 */
#include "bench/ReplayTargets.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/BmpFile.h"

namespace zen::bench {
namespace {

// The skips the game's renderer makes too: nothing visible, or entirely off the canvas.
bool visible(const DrawOp& op, float w, float h, float left, float top, int width, int height) {
  // A fully transparent op draws nothing, and neither does an additive op in black, since it adds
  // zero.
  const float a = std::clamp(op.alpha, 0.0f, 1.0f);
  if (a <= 0 || (op.blend == kBlendAdditive && op.r == 0 && op.g == 0 && op.b == 0)) return false;
  // The radius of the circle around the quad, so that no rotation can swing a corner back into
  // view. For example, w=6 and h=8 give a radius of 5, measured from the quad's centre.
  const float radius = 0.5f * std::sqrt(w * w + h * h);
  const float cx = left + 0.5f * w, cy = top + 0.5f * h;
  return cx + radius >= 0 && cx - radius <= width && cy + radius >= 0 && cy - radius <= height;
}

}  // namespace

// --- the game's renderers -------------------------------------------------------------------

void GraphicsReplay::prepare(const Scene& scene) {
  // The position in this list is what op.ref names in the scene's ops.
  sceneImages_.clear();
  for (const std::string& path : scene.imagePaths) {
    auto it = images_.find(path);
    if (it == images_.end()) it = images_.emplace(path, g_.loadImage(path)).first;
    sceneImages_.push_back(it->second);
  }
  sceneFonts_.clear();
  for (const auto& f : scene.fonts) {
    // The key holds the address of the font bytes, not their content, so one buffer at two pixel
    // sizes gives two fonts.
    auto key = std::make_pair(f.bytes.data(), f.pixelSize);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) it = fonts_.emplace(key, g_.loadFont(f.bytes, f.pixelSize)).first;
    sceneFonts_.push_back(it->second);
  }
}

void GraphicsReplay::drawFrame(const Scene& scene, const std::vector<DrawOp>& frame) {
  for (const DrawOp& op : frame) {
    // Each op sets blend, alpha, colour, scale and rotation afresh, so none of these carries over
    // from the previous op.
    DrawState& s = g_.state();
    s.blend = op.blend;
    s.alpha = op.alpha;
    s.r = op.r, s.g = op.g, s.b = op.b;
    s.scaleX = op.scaleX, s.scaleY = op.scaleY;
    s.rotation = op.rotation;
    switch (op.kind) {
      case DrawOp::Image:
        g_.drawImage(sceneImages_[op.ref], op.x, op.y);
        break;
      case DrawOp::Rect:
        g_.fillRect(op.x, op.y, op.w, op.h);
        break;
      case DrawOp::Oval:
        g_.fillOval(op.x, op.y, op.w, op.h);
        break;
      case DrawOp::Text:
        // A text op whose font index is out of range is skipped without drawing.
        if (op.font >= 0 && op.font < static_cast<int>(sceneFonts_.size())) {
          g_.setFont(sceneFonts_[op.font]);
          g_.drawText(scene.texts[op.ref], op.x, op.y);
        }
        break;
    }
  }
  // One present per recorded frame, after all its ops.
  g_.present();
}

GameRendererTarget::GameRendererTarget(Graphics& g) : GraphicsReplay(g) {
  // Whatever window and context are current at construction. If either is null, activate does
  // nothing.
  window_ = SDL_GL_GetCurrentWindow();
  context_ = SDL_GL_GetCurrentContext();
}

void GameRendererTarget::activate() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

void GameRendererTarget::prepare(const Scene& scene) {
  // The context is made current first so that uploads land in this target's context.
  activate();
  GraphicsReplay::prepare(scene);
}

namespace {

class MemoryCanvas : public CanvasTarget {
 public:
  // The third argument is ignored. The pixels start zeroed, and the stride equals the width in
  // pixels.
  bool open(int width, int height, int) override {
    width_ = width;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    return true;
  }
  // isOpen reads an empty vector as closed, so a zero-area open also reports closed.
  void close() override { pixels_.clear(); }
  bool isOpen() const override { return !pixels_.empty(); }
  void setTitle(std::string_view) override {}
  std::vector<DisplayModeInfo> displayModes() override { return {}; }
  CanvasPixel* pixels() override { return pixels_.data(); }
  int stride() const override { return width_; }
  void show() override {}

 private:
  int width_ = 0;
  std::vector<CanvasPixel> pixels_;
};

}  // namespace

// canvas is declared before graphics, so it exists before CpuGraphics is given a reference to it.
CpuRendererParts::CpuRendererParts(int width, int height, int threads, std::unique_ptr<CanvasTarget> shownOn)
    : canvas(shownOn ? std::move(shownOn) : std::make_unique<MemoryCanvas>()),
      graphics(std::make_unique<CpuGraphics>(*canvas, threads)) {
  graphics->openDisplay(width, height, 0);
}

// --- the SDL_Renderer reference ---------------------------------------------------------------

std::unique_ptr<SdlRendererTarget> SdlRendererTarget::create(int width, int height, int x, int y) {
  // Hints only affect renderers created after them, so they are set first.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::unique_ptr<SdlRendererTarget> t(new SdlRendererTarget());
  t->width_ = width;
  t->height_ = height;
  t->window_ = SDL_CreateWindow("SDL_Renderer reference", x, y, width, height, SDL_WINDOW_OPENGL);
  // On failure the unique_ptr destroys the partly built target, and its destructor releases what
  // was created so far.
  if (!t->window_) return nullptr;
  t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!t->renderer_) return nullptr;
  t->canvas_ = SDL_CreateTexture(t->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t->canvas_) return nullptr;
  // From here on all drawing goes to canvas_, cleared once to opaque black, so each frame draws
  // over the last.
  SDL_SetRenderTarget(t->renderer_, t->canvas_);
  SDL_SetRenderDrawColor(t->renderer_, 0, 0, 0, 255);
  SDL_RenderClear(t->renderer_);

  const uint8_t white[4] = {255, 255, 255, 255};
  // A 1x1 white texture, stretched, tinted and rotated for rotated rects.
  t->white_ = t->textureFromRgba(1, 1, white);
  constexpr int kDisc = 128;
  std::vector<uint8_t> disc(kDisc * kDisc * 4);
  for (int yy = 0; yy < kDisc; ++yy) {
    for (int xx = 0; xx < kDisc; ++xx) {
      const float dx = (xx + 0.5f) / kDisc * 2 - 1, dy = (yy + 0.5f) / kDisc * 2 - 1;
      // dx and dy run over texel centres in [-1, 1]. The coverage ramps over about one texel at
      // the rim: at r=1 it is 0.5 (alpha 127), and at r ≤ 1-1/64 it clamps to 1.
      const float cover = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * kDisc / 2 + 0.5f, 0.0f, 1.0f);
      uint8_t* p = &disc[(yy * kDisc + xx) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(cover * 255);
    }
  }
  t->disc_ = t->textureFromRgba(kDisc, kDisc, disc.data());
  return t;
}

SdlRendererTarget::~SdlRendererTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);  // frees its textures
  if (window_) SDL_DestroyWindow(window_);
}

std::string SdlRendererTarget::driverName() const {
  SDL_RendererInfo info{};
  // Returns "?" when SDL cannot report the renderer's info.
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "?";
  return info.name;
}

SdlRendererTarget::Texture SdlRendererTarget::textureFromRgba(int w, int h, const uint8_t* rgba) {
  Texture t;
  // The RGBA bytes are uploaded as ABGR8888, the packed format whose bytes run R, G, B, A on
  // little-endian machines.
  t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  // On failure the texture is null with zero size, and callers test tex before use.
  if (!t.tex) return t;
  SDL_UpdateTexture(t.tex, nullptr, rgba, w * 4);
  SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
  t.width = w;
  t.height = h;
  return t;
}

SdlRendererTarget::Font* SdlRendererTarget::font(const StampingGraphics::FontSource& src) {
  auto key = std::make_pair(src.bytes.data(), src.pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  auto f = std::make_unique<Font>();
  f->face = FontFace::load(src.bytes, src.pixelSize);
  // If the face fails to load, a Font with a null face and no atlas is still cached, and drawOp
  // then skips text in it.
  if (f->face) {
    // Latin-1 on one atlas, packed in rows.
    constexpr int kAtlas = 1024;
    std::vector<uint8_t> pixels(kAtlas * kAtlas * 4, 0);
    int penX = 1, penY = 1, rowH = 0;
    // Glyphs for code points 32 to 255 are packed left to right with a 1-pixel gap, and a new row
    // starts when the next glyph would pass the right edge. For example, penX=1000 with width 30
    // gives 1031 > 1024, so the glyph wraps.
    for (uint32_t cp = 32; cp < 256; ++cp) {
      GlyphBitmap b = f->face->render(cp);
      Glyph g{{0, 0, b.width, b.height}, b.left, b.top, b.advance};
      if (penX + b.width + 1 > kAtlas) {
        penX = 1;
        penY += rowH + 1;
        rowH = 0;
      }
      // Once the atlas is full, the remaining code points get no entry, and drawOp skips them
      // without advancing the pen.
      if (penY + b.height + 1 > kAtlas) break;
      g.src.x = penX;
      g.src.y = penY;
      for (int yy = 0; yy < b.height; ++yy) {
        for (int xx = 0; xx < b.width; ++xx) {
          uint8_t* p = &pixels[((penY + yy) * kAtlas + penX + xx) * 4];
          p[0] = p[1] = p[2] = 255;
          // The glyph is white with coverage as alpha, so the colour mod alone sets the text
          // colour.
          p[3] = b.coverage[yy * b.width + xx];
        }
      }
      penX += b.width + 1;
      rowH = std::max(rowH, b.height);
      f->glyphs[cp] = g;
    }
    f->atlas = textureFromRgba(kAtlas, kAtlas, pixels.data()).tex;
  }
  return fonts_.emplace(key, std::move(f)).first->second.get();
}

void SdlRendererTarget::prepare(const Scene& scene) {
  sceneImages_.clear();
  for (const std::string& path : scene.imagePaths) {
    auto it = images_.find(path);
    if (it == images_.end()) {
      Texture t;
      // A missing or unreadable file caches a null texture, so it is not retried and its Image ops
      // draw nothing.
      if (auto img = loadBmpFile(path)) t = textureFromRgba(img->width, img->height, img->pixels.data());
      it = images_.emplace(path, t).first;
    }
    sceneImages_.push_back(it->second);
  }
  sceneFonts_.clear();
  for (const auto& f : scene.fonts) sceneFonts_.push_back(font(f));
}

bool SdlRendererTarget::setMods(SDL_Texture* tex, const DrawOp& op) {
  if (!tex) return false;
  SDL_SetTextureColorMod(tex, op.r, op.g, op.b);
  // Alpha in [0, 1] is mapped to 0 to 255 and rounded. For example, 0.1 gives lround(25.5) = 26.
  SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(std::clamp(op.alpha, 0.0f, 1.0f) * 255)));
  // Any blend other than additive maps to ordinary alpha blending.
  SDL_SetTextureBlendMode(tex, op.blend == kBlendAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRendererTarget::drawOp(const Scene& scene, const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::Image: {
      const Texture& t = sceneImages_[op.ref];
      // Image ops are centred on (x, y). A negative scale mirrors the image: the absolute size
      // sets the rectangle and the sign sets the flip.
      const float w = t.width * op.scaleX, h = t.height * op.scaleY;
      const float aw = std::fabs(w), ah = std::fabs(h);
      if (!t.tex || !visible(op, aw, ah, op.x - aw / 2, op.y - ah / 2, width_, height_)) return;
      const int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
      SDL_FRect dst{op.x - aw / 2, op.y - ah / 2, aw, ah};
      setMods(t.tex, op);
      SDL_RenderCopyExF(renderer_, t.tex, nullptr, &dst, op.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
      return;
    }
    case DrawOp::Rect:
    case DrawOp::Oval: {
      // Rect and oval ops start at their top-left corner. A negative size moves that corner: x=100
      // with w=-20 becomes x=80, w=20.
      float w = op.w * op.scaleX, h = op.h * op.scaleY, x = op.x, y = op.y;
      if (w < 0) x += w, w = -w;
      if (h < 0) y += h, h = -h;
      if (!visible(op, w, h, x, y, width_, height_)) return;
      SDL_FRect dst{x, y, w, h};
      // An unrotated rect is a plain fill and needs no texture.
      if (op.kind == DrawOp::Rect && op.rotation == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, op.blend == kBlendAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b,
                               static_cast<Uint8>(std::lround(std::clamp(op.alpha, 0.0f, 1.0f) * 255)));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
      }
      // Rotated rects and all ovals are stretched textures turned about their top-left corner (the
      // pivot 0,0).
      SDL_Texture* tex = op.kind == DrawOp::Rect ? white_.tex : disc_.tex;
      setMods(tex, op);
      SDL_FPoint pivot{0, 0};
      SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, op.rotation, &pivot, SDL_FLIP_NONE);
      return;
    }
    case DrawOp::Text: {
      if (op.font < 0 || op.font >= static_cast<int>(sceneFonts_.size())) return;
      Font* f = sceneFonts_[op.font];
      if (!f || !f->face || !setMods(f->atlas, op)) return;
      const int ascent = f->face->ascent();
      int pen = 0;
      // The pen advances in unscaled pixels and is scaled when each glyph is placed. The pivot
      // (-ox, -oy) puts every glyph's rotation centre at (op.x, op.y), so the string turns as one
      // piece.
      for (uint32_t cp : decodeText(scene.texts[op.ref])) {
        auto it = f->glyphs.find(cp);
        if (it == f->glyphs.end()) continue;
        const Glyph& g = it->second;
        if (g.src.w > 0) {
          const float ox = (pen + g.left) * op.scaleX, oy = (ascent - g.top) * op.scaleY;
          SDL_FRect dst{op.x + ox, op.y + oy, g.src.w * op.scaleX, g.src.h * op.scaleY};
          SDL_FPoint pivot{-ox, -oy};
          if (op.rotation == 0)
            SDL_RenderCopyF(renderer_, f->atlas, &g.src, &dst);
          else
            SDL_RenderCopyExF(renderer_, f->atlas, &g.src, &dst, op.rotation, &pivot, SDL_FLIP_NONE);
        }
        pen += g.advance;
      }
      return;
    }
  }
}

void SdlRendererTarget::drawFrame(const Scene& scene, const std::vector<DrawOp>& frame) {
  for (const DrawOp& op : frame) drawOp(scene, op);
  // The canvas keeps the picture (trails); the window gets a copy of it.
  SDL_SetRenderTarget(renderer_, nullptr);
  // With blending off, the copy replaces the window's contents outright.
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  // The target goes back to the canvas so that the next frame draws over the kept picture.
  SDL_SetRenderTarget(renderer_, canvas_);
}

bool SdlRendererTarget::screenshot(const std::string& path) {
  // This reads the current render target, which is canvas_ both after create and after each
  // drawFrame.
  RgbaImage img{width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), width_ * 4) != 0)
    return false;
  auto bytes = encodeBmp(img);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Returns false if the file could not be opened or written.
  return static_cast<bool>(out);
}

}  // namespace zen::bench
