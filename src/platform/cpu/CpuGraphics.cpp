/*
 * A software renderer for the Graphics interface. Each draw call becomes a RasterCommand (a
 * screen-to-unit-square map plus the rows it touches) and is queued. The queue is then drawn band
 * by band on a BandPool into the CanvasTarget's pixels. Once 512 commands have piled up and the
 * pool is idle, push() hands them to the workers as an early batch while recording goes on.
 * drawPending() finishes that batch before drawing the rest, so commands reach the canvas in
 * recording order. Anything that reads the canvas, frees an image or reopens the display first
 * settles or drops queued work.
 */
#include "platform/cpu/CpuGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/BmpFile.h"
#include "platform/ImageFiles.h"
#include "platform/cpu/RasterKernels.h"
#include "platform/cpu/TexelBlocks.h"

namespace zen {
namespace {

// GL packs images up to this size on atlas pages with a clear border, so filtering fades their
// edges out; larger ones get textures of their own, whose edges repeat (see GlGraphics).
bool packedWithClearBorder(int width, int height) { return width <= 512 && height <= 510; }

// Bands per drawing thread: small enough that a thread the system is slow to wake leaves
// little for the others to wait on, few enough that walking the commands once per band stays
// cheap.
constexpr int kBandsPerThread = 4;

// Commands recorded before the workers start on them during the frame: enough that handing
// them over costs little beside drawing them.
constexpr size_t kEarlyBatch = 512;

// Zero or a negative request uses the core count clamped to 1..16; a count the system cannot
// report (0) becomes 1.
int threadsFor(int requested) {
  if (requested > 0) return requested;
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 16u));
}

// The quad's screen-to-unit-square map (see RasterCommand), and the rows it touches.
void mapQuad(float px, float py, float ox, float oy, float w, float h, float cs, float sn, int canvasHeight,
             RasterCommand* c) {
  // Inverse of p = pivot + R (offset + corner * size), R rotating by (cs, sn).
  const double iw = 1.0 / w, ih = 1.0 / h;
  // s = (cs (x - px) + sn (y - py) - ox) / w, and t likewise with the rotated axis. For an
  // unturned quad with pivot 100, ox -10 and w 20, x = 90 maps to s = 0 and x = 110 to s = 1.
  c->sx = static_cast<float>(cs * iw);
  c->sy = static_cast<float>(sn * iw);
  c->s0 = static_cast<float>((-static_cast<double>(px) * cs - static_cast<double>(py) * sn - ox) * iw);
  c->tx = static_cast<float>(-sn * ih);
  c->ty = static_cast<float>(cs * ih);
  c->t0 = static_cast<float>((static_cast<double>(px) * sn - static_cast<double>(py) * cs - oy) * ih);
  float top = 1e30f, bottom = -1e30f;
  // Bits of k pick the corner: bit 0 adds the width, bit 1 the height. Only the turned y of each
  // corner is needed for the row range.
  for (int k = 0; k < 4; ++k) {
    const float lx = ox + (k & 1 ? w : 0), ly = oy + (k & 2 ? h : 0);
    const float y = py + lx * sn + ly * cs;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  c->top = static_cast<int>(std::clamp(std::floor(top), 0.0f, static_cast<float>(canvasHeight)));
  // The bottom is exclusive and one row past the ceiling, and both ends are clamped to the canvas.
  // Corners spanning y 10.3 to 20.6 give rows 10 up to 22.
  c->bottom = static_cast<int>(std::clamp(std::ceil(bottom) + 1.0f, 0.0f, static_cast<float>(canvasHeight)));
}

}  // namespace

CpuGraphics::CpuGraphics(CanvasTarget& target, int threads)
    : target_(target), pool_(threadsFor(threads)), kernels_(&bestRasterKernels()) {}

// The workers may still be drawing the early batch into the target and images this object owns.
CpuGraphics::~CpuGraphics() { finishEarlyBatch(); }

// --- display ---

bool CpuGraphics::openDisplay(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return false;
  // Workers may still be writing into the canvas that open() is about to replace.
  finishEarlyBatch();
  commands_.clear();
  open_ = false;
  // After a failed open, open_ stays false, so drawing and presenting do nothing.
  if (!target_.open(width, height, depth)) return false;
  width_ = width;
  height_ = height;
  open_ = true;
  frameStats_ = {};
  // The new canvas starts black.
  clear();
  return true;
}

void CpuGraphics::closeDisplay() {
  finishEarlyBatch();
  commands_.clear();
  target_.close();
  open_ = false;
}

// --- images ---

std::unique_ptr<CpuGraphics::Image> CpuGraphics::makeImage(int width, int height, const std::vector<uint32_t>& texels,
                                                           bool transparentEdge) {
  auto im = std::make_unique<Image>();
  im->width = width;
  im->height = height;
  im->live = true;
  // Images drawn with a transparent edge fade out beyond their border, like GL's clear-bordered
  // atlas pages; the others repeat their edge texels.
  im->blocks =
      makeTexelBlocks(texels.data(), width, height, transparentEdge ? ImageEdge::Transparent : ImageEdge::Repeat);
  im->view.blocks = im->blocks.data();
  im->view.width = width;
  im->view.height = height;
  if (transparentEdge) findInk(texels.data(), &im->view);
  return im;
}

ImageHandle CpuGraphics::loadImage(const std::string& path) {
  auto img = loadBmpFile(path);
  if (!img || img->width <= 0 || img->height <= 0) return kNoImage;
  auto im =
      makeImage(img->width, img->height, premultipliedTexels(*img), packedWithClearBorder(img->width, img->height));
  // A fitting profile lets additive draws of this image skip texture fetches.
  im->glow = drawableAsRadialGlow(*img, &im->profile);
  images_.push_back(std::move(im));
  // The handle is the index, and freed images keep their slot, so a handle is never reused.
  return static_cast<ImageHandle>(images_.size() - 1);
}

const CpuGraphics::Image* CpuGraphics::liveImage(ImageHandle image) const {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image]->live) return nullptr;
  return images_[image].get();
}

int CpuGraphics::imageWidth(ImageHandle image) const {
  const Image* im = liveImage(image);
  return im ? im->width : 0;
}

int CpuGraphics::imageHeight(ImageHandle image) const {
  const Image* im = liveImage(image);
  return im ? im->height : 0;
}

ImageHandle CpuGraphics::grabScreen() {
  if (!open_) return kNoImage;
  // The grab includes everything recorded so far.
  drawPending();
  std::vector<uint32_t> texels(static_cast<size_t>(width_) * height_);
  const CanvasPixel* canvas = target_.pixels();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)  // opaque, whatever the canvas's top byte holds
      texels[static_cast<size_t>(y) * width_ + x] = canvas[static_cast<size_t>(y) * target_.stride() + x] | 0xFF000000u;
  images_.push_back(makeImage(width_, height_, texels, false));
  return static_cast<ImageHandle>(images_.size() - 1);
}

void CpuGraphics::freeImage(ImageHandle image) {
  if (!liveImage(image)) return;
  drawPending();  // recorded commands still point at its texels
  Image& im = *images_[image];
  im.live = false;
  // The texel storage is released and the view emptied; the slot remains, marked not live.
  im.blocks = {};
  im.view = {};
}

// --- drawing ---

bool CpuGraphics::visibleAlpha(float* alpha) const {
  if (!open_) return false;
  const DrawState& s = state_;
  *alpha = std::clamp(s.alpha, 0.0f, 1.0f);
  // A zero alpha draws nothing, and neither does an additive draw with a black tint, since it adds
  // zero.
  return *alpha > 0.0f && !(s.blend == kBlendAdditive && s.r == 0 && s.g == 0 && s.b == 0);
}

bool CpuGraphics::record(RasterKind kind, const Quad& q, float alpha, RasterCommand* c) {
  // Off-canvas and zero-area quads are dropped before any mapping is done.
  if (!quadVisible(q.px, q.py, q.ox, q.oy, q.w, q.h, q.cs, q.sn, width_, height_)) return false;
  c->kind = kind;
  c->additive = state_.blend == kBlendAdditive;
  mapQuad(q.px, q.py, q.ox, q.oy, q.w, q.h, q.cs, q.sn, height_, c);
  // The quad's rows all fall outside the canvas once clamped.
  if (c->top >= c->bottom) return false;
  // The tint premultiplied by alpha, like every texel.
  const float k = alpha / 255.0f;
  // With a tint of 255 and alpha 0.5, r becomes 0.5.
  c->r = state_.r * k, c->g = state_.g * k, c->b = state_.b * k, c->a = alpha;
  ++frameStats_.sprites;
  // This counts the whole quad's area, including any part off the canvas.
  frameStats_.coveredPixels += std::fabs(q.w * q.h);
  return true;
}

void CpuGraphics::drawImage(ImageHandle image, float x, float y) {
  const Image* im = liveImage(image);
  float a;
  if (!im || !visibleAlpha(&a)) return;
  const DrawState& s = state_;
  Quad q{x, y, 0, 0, im->width * s.scaleX, im->height * s.scaleY, 1, 0};
  // The offset is minus half the scaled size, so the image is centred on (x, y) and turns about
  // its centre.
  q.ox = -0.5f * q.w, q.oy = -0.5f * q.h;
  rotationOf(s.rotation, &q.cs, &q.sn);
  RasterCommand c;
  // Only added glows: alpha blending needs the texture's cut-out edge.
  if (im->glow && s.blend == kBlendAdditive) {
    // Faint glows are mostly fringe that rounds away: only the middle that can light a pixel is drawn.
    const float k = a / 255.0f;
    // A reach of 0.5 gives a quad half the size with the same centre; a reach of 0 means the glow
    // cannot change a pixel at this tint.
    const float reach = im->profile.reach(std::max({s.r * k, s.g * k, s.b * k}));
    if (reach <= 0.0f) return;
    const Quad inner{x, y, q.ox * reach, q.oy * reach, q.w * reach, q.h * reach, q.cs, q.sn};
    if (!record(RasterKind::Glow, inner, a, &c)) return;
    std::copy(im->profile.c.begin(), im->profile.c.end(), c.glow);
    c.reach = reach;
  } else {
    if (!record(RasterKind::Image, q, a, &c)) return;
    c.image = &im->view;
  }
  push(c);
}

void CpuGraphics::fillRect(float x, float y, float w, float h) { recordShape(RasterKind::Solid, x, y, w, h); }

void CpuGraphics::fillOval(float x, float y, float w, float h) { recordShape(RasterKind::Oval, x, y, w, h); }

void CpuGraphics::recordShape(RasterKind kind, float x, float y, float w, float h) {
  float a, cs, sn;
  if (!visibleAlpha(&a)) return;
  rotationOf(state_.rotation, &cs, &sn);
  RasterCommand c;
  if (record(kind, {x, y, 0, 0, w * state_.scaleX, h * state_.scaleY, cs, sn}, a, &c)) push(c);
}

// --- text ---

FontHandle CpuGraphics::loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) {
  return fonts_.load(ttfBytes, pixelSize);
}

bool CpuGraphics::makeGlyphImage(const GlyphBitmap& bm, std::unique_ptr<Image>* image) {
  // White, premultiplied by the coverage.
  std::vector<uint32_t> texels(bm.coverage.size());
  // Multiplying by 0x01010101 copies the coverage byte into all four channels: 0x80 gives
  // 0x80808080.
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = bm.coverage[i] * 0x01010101u;
  *image = makeImage(bm.width, bm.height, texels, true);
  return true;
}

void CpuGraphics::drawText(std::string_view text, float x, float y) {
  float a;
  if (!fonts_.valid(font_) || !visibleAlpha(&a)) return;
  const DrawState& s = state_;
  float cs, sn;
  rotationOf(s.rotation, &cs, &sn);
  // Each glyph quad is offset from (x, y) and shares the text's rotation, so the whole string
  // turns about (x, y).
  fonts_.layout(font_, text, s.scaleX, s.scaleY, makeGlyphImage,
                [&](const Fonts::Glyph& g, float ox, float oy, float w, float h) {
                  RasterCommand c;
                  if (record(RasterKind::Image, {x, y, ox, oy, w, h, cs, sn}, a, &c)) {
                    c.image = &g.texture->view;
                    push(c);
                  }
                });
}

int CpuGraphics::textWidth(std::string_view text) const { return fonts_.textWidth(font_, text); }

int CpuGraphics::textHeight(std::string_view) const { return fonts_.textHeight(font_); }

// --- frames ---

int CpuGraphics::bands() const {
  // 8 threads on 600 rows give 32 bands; a canvas shorter than that gets one band per row.
  return pool_.threads() == 1 ? 1 : std::max(1, std::min(height_, pool_.threads() * kBandsPerThread));
}

void CpuGraphics::drawBand(int band, const std::vector<RasterCommand>& commands) {
  const int n = bands();
  CanvasBand b;
  // The canvas pointer is fetched on every call because it may move between frames.
  b.pixels = target_.pixels();
  b.stride = target_.stride();
  b.width = width_;
  // Band i covers rows height*i/n up to height*(i+1)/n, computed in 64 bits. The bands are
  // disjoint and cover every row; with 600 rows and 32 bands, band 0 is rows 0 to 17.
  b.top = static_cast<int>(static_cast<int64_t>(height_) * band / n);
  b.bottom = static_cast<int>(static_cast<int64_t>(height_) * (band + 1) / n);
  for (const RasterCommand& c : commands) kernels_->draw(c, b);
}

void CpuGraphics::push(const RasterCommand& command) {
  commands_.push_back(command);
  // Commands stay queued while there are fewer than 512, with a single thread, or while the
  // previous batch is still running.
  if (commands_.size() < kEarlyBatch || pool_.threads() == 1 || pool_.busy()) return;
  // The batch before is done: the next one takes every command recorded since, in order.
  finishEarlyBatch();
  // earlyBatch_ takes the recorded commands, and commands_ receives the emptied vector to record
  // into.
  earlyBatch_.swap(commands_);
  pool_.start(bands(), [this](int band) { drawBand(band, earlyBatch_); });
}

void CpuGraphics::finishEarlyBatch() {
  pool_.finish();
  earlyBatch_.clear();
}

void CpuGraphics::drawPending() {
  finishEarlyBatch();
  if (commands_.empty()) return;
  // With the display closed, queued commands are dropped undrawn.
  if (open_) pool_.run(bands(), [this](int band) { drawBand(band, commands_); });
  commands_.clear();
}

void CpuGraphics::present() {
  if (!open_) return;
  drawPending();
  // The finished frame's counts become lastStats_, and counting restarts for the next frame.
  lastStats_ = frameStats_;
  frameStats_ = {};
  target_.show();
}

void CpuGraphics::clear() {
  if (!open_) return;
  finishEarlyBatch();
  // Queued commands are dropped rather than drawn, since the fill would cover them.
  commands_.clear();
  CanvasPixel* canvas = target_.pixels();
  for (int y = 0; y < height_; ++y)
    std::fill_n(canvas + static_cast<size_t>(y) * target_.stride(), width_, CanvasPixel{0});
}

bool CpuGraphics::readCanvas(RgbaImage* out) {
  if (!open_) return false;
  drawPending();
  out->width = width_;
  out->height = height_;
  out->pixels.resize(static_cast<size_t>(width_) * height_ * 4);
  const CanvasPixel* canvas = target_.pixels();
  uint8_t* p = out->pixels.data();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x, p += 4) {
      const CanvasPixel c = canvas[static_cast<size_t>(y) * target_.stride() + x];
      // The canvas is 0x00RRGGBB, so the top byte is skipped and alpha is written as 255.
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = 255;
    }
  return true;
}

bool CpuGraphics::saveScreenshot(const std::string& path) {
  RgbaImage img;
  if (!readCanvas(&img)) return false;
  return writeImageFile(path, img);
}

}  // namespace zen
