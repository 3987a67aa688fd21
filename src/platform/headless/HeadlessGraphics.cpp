#include "platform/headless/HeadlessGraphics.h"

#include <cmath>
#include <fstream>
#include <type_traits>

#include "platform/BmpFile.h"

namespace zen {

bool HeadlessGraphics::openDisplay(int width, int height, int /*depth*/) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  width_ = width;
  height_ = height;
  open_ = true;
  return true;
}

ImageHandle HeadlessGraphics::loadImage(const std::string& path) {
  auto img = loadBmpFile(path);
  if (!img) return kNoImage;
  return addImage(img->width, img->height, path);
}

ImageHandle HeadlessGraphics::addImage(int width, int height, const std::string& name) {
  images_.push_back({width, height, name, true});
  return static_cast<ImageHandle>(images_.size() - 1);
}

const std::string& HeadlessGraphics::imageName(ImageHandle image) const {
  static const std::string none;
  if (image < 0 || image >= static_cast<int>(images_.size())) return none;
  return images_[image].name;
}

int HeadlessGraphics::imageWidth(ImageHandle image) const {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return 0;
  return images_[image].width;
}

int HeadlessGraphics::imageHeight(ImageHandle image) const {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return 0;
  return images_[image].height;
}

ImageHandle HeadlessGraphics::grabScreen() { return addImage(width_, height_, "<screen>"); }

void HeadlessGraphics::freeImage(ImageHandle image) {
  if (image >= 0 && image < static_cast<int>(images_.size())) images_[image].live = false;
}

static_assert(sizeof(DrawRecord) == 64 && std::is_trivially_copyable_v<DrawRecord>);

const std::string& DrawText::noText() {
  static const std::string none;
  return none;
}

const std::string* HeadlessGraphics::keepText(std::string_view text) {
  auto it = texts_.find(text);
  if (it == texts_.end()) it = texts_.emplace(text).first;
  return &*it;
}

// Every field is written once (no zeroing first) and the covered area is added here, so a
// present has no pass over the frame.
void HeadlessGraphics::record(DrawRecord::Kind kind, ImageHandle image, DrawText text, float x, float y, float w,
                              float h) {
  // Field by field into the vector: a whole record built aside and copied in is read back wider
  // than it was written, which stalls.
  DrawRecord& r = current_.emplace_back();
  r.kind = kind;
  r.image = image;
  r.text = text;
  r.font = font_;
  r.x = x;
  r.y = y;
  r.w = w;
  r.h = h;
  r.state.blend = state_.blend;
  r.state.alpha = state_.alpha;
  r.state.r = state_.r;
  r.state.g = state_.g;
  r.state.b = state_.b;
  r.state.scaleX = state_.scaleX;
  r.state.scaleY = state_.scaleY;
  r.state.rotation = state_.rotation;
  currentCovered_ += std::fabs(w * state_.scaleX * h * state_.scaleY);
}

void HeadlessGraphics::drawImage(ImageHandle image, float x, float y) {
  if (image < 0 || image >= static_cast<int>(images_.size())) return;
  const ImageInfo& info = images_[image];
  if (!info.live || info.width == 0) return;
  record(DrawRecord::Kind::Image, image, DrawText{}, x, y, static_cast<float>(info.width),
         static_cast<float>(info.height));
}

void HeadlessGraphics::fillRect(float x, float y, float w, float h) {
  record(DrawRecord::Kind::Rect, kNoImage, DrawText{}, x, y, w, h);
}

void HeadlessGraphics::fillOval(float x, float y, float w, float h) {
  record(DrawRecord::Kind::Oval, kNoImage, DrawText{}, x, y, w, h);
}

FontHandle HeadlessGraphics::loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) {
  if (ttfBytes.empty() || pixelSize <= 0) return -1;
  fontSizes_.push_back(pixelSize);
  return static_cast<FontHandle>(fontSizes_.size() - 1);
}

void HeadlessGraphics::drawText(std::string_view text, float x, float y) {
  if (font_ < 0) return;
  record(DrawRecord::Kind::Text, kNoImage, DrawText{keepText(text)}, x, y, static_cast<float>(textWidth(text)),
         static_cast<float>(textHeight(text)));
}

int HeadlessGraphics::textWidth(std::string_view text) const {
  if (font_ < 0) return 0;
  return static_cast<int>(std::lround(text.size() * fontSizes_[font_] * 0.6));
}

int HeadlessGraphics::textHeight(std::string_view) const {
  return font_ < 0 ? 0 : fontSizes_[font_];
}

void HeadlessGraphics::present() {
  ++presents_;
  stats_ = {};
  stats_.sprites = static_cast<int>(current_.size());
  stats_.coveredPixels = currentCovered_;
  if (keepHistory_) history_.push_back(current_);
  last_.swap(current_);
  current_.clear();
  currentCovered_ = 0;
}

void HeadlessGraphics::clear() {
  current_.clear();
  currentCovered_ = 0;
}

bool HeadlessGraphics::saveScreenshot(const std::string& path) {
  // No pixels exist here: write a black picture of the display size so callers get a file.
  RgbaImage img{width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1, {}};
  img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  auto bytes = encodeBmp(img);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace zen
