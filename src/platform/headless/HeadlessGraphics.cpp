#include "platform/headless/HeadlessGraphics.h"

#include <cmath>
#include <fstream>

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

void HeadlessGraphics::record(DrawRecord r) {
  r.state = state_;
  r.font = font_;
  current_.push_back(std::move(r));
}

void HeadlessGraphics::drawImage(ImageHandle image, float x, float y) {
  if (imageWidth(image) == 0) return;
  // Built in place: the busiest waves draw over ten thousand images a frame.
  const ImageInfo& info = images_[image];
  DrawRecord& r = current_.emplace_back();
  r.kind = DrawRecord::Kind::Image;
  r.image = image;
  r.x = x;
  r.y = y;
  r.w = static_cast<float>(info.width);
  r.h = static_cast<float>(info.height);
  r.state = state_;
  r.font = font_;
}

void HeadlessGraphics::fillRect(float x, float y, float w, float h) {
  record(DrawRecord{.kind = DrawRecord::Kind::Rect, .x = x, .y = y, .w = w, .h = h});
}

void HeadlessGraphics::fillOval(float x, float y, float w, float h) {
  record(DrawRecord{.kind = DrawRecord::Kind::Oval, .x = x, .y = y, .w = w, .h = h});
}

FontHandle HeadlessGraphics::loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) {
  if (ttfBytes.empty() || pixelSize <= 0) return -1;
  fontSizes_.push_back(pixelSize);
  return static_cast<FontHandle>(fontSizes_.size() - 1);
}

void HeadlessGraphics::drawText(std::string_view text, float x, float y) {
  if (font_ < 0) return;
  DrawRecord r{.kind = DrawRecord::Kind::Text};
  r.text = text;
  r.x = x;
  r.y = y;
  r.w = static_cast<float>(textWidth(text));
  r.h = static_cast<float>(textHeight(text));
  record(std::move(r));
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
  for (const DrawRecord& r : current_) {
    ++stats_.sprites;
    stats_.coveredPixels += std::fabs(r.w * r.state.scaleX * r.h * r.state.scaleY);
  }
  if (keepHistory_) history_.push_back(current_);
  last_.swap(current_);
  current_.clear();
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
