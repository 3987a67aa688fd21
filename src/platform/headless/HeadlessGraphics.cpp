/*
 * Implements graphics that draw no pixels: images, fonts and draw calls become records that tests
 * can inspect. Image and font handles index vectors that only grow, and freeing an image just
 * marks it dead. Draw records collect for the current frame until present() moves them to last,
 * optionally copies them into history, and starts a new frame; clear() drops them.
 */
#include "platform/headless/HeadlessGraphics.h"

#include <cmath>
#include <fstream>
#include <type_traits>

#include "platform/BmpFile.h"

namespace zen {

bool HeadlessGraphics::openDisplay(int width, int height, int /*depth*/) {
  // Both sides must be 1 to 16384 pixels; depth is ignored.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  width_ = width;
  height_ = height;
  open_ = true;
  return true;
}

ImageHandle HeadlessGraphics::loadImage(const std::string& path) {
  auto img = loadBmpFile(path);
  if (!img) return kNoImage;
  // The BMP is decoded only for its size; the record keeps the path as the image's name.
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
  // An unknown or freed handle reports a size of 0.
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return 0;
  return images_[image].width;
}

int HeadlessGraphics::imageHeight(ImageHandle image) const {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return 0;
  return images_[image].height;
}

// The grab is a record with the display's size and the name <screen>, holding no pixels.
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
  // The same text always gives back the same stored string, so equal texts share one pointer.
  if (it == texts_.end()) it = texts_.emplace(text).first;
  return &*it;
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
  // Without a font, text is neither recorded nor measured.
  if (font_ < 0) return;
  record(DrawRecord::Kind::Text, kNoImage, DrawText{keepText(text)}, x, y, static_cast<float>(textWidth(text)),
         static_cast<float>(textHeight(text)));
}

int HeadlessGraphics::textWidth(std::string_view text) const {
  if (font_ < 0) return 0;
  // Width is estimated as 0.6 of the pixel size per byte, rounded: 10 bytes at size 20 give 120.
  return static_cast<int>(std::lround(text.size() * fontSizes_[font_] * 0.6));
}

int HeadlessGraphics::textHeight(std::string_view) const { return font_ < 0 ? 0 : fontSizes_[font_]; }

void HeadlessGraphics::present() {
  ++presents_;
  stats_ = {};
  // sprites counts the draw records of the frame, whatever kind they are.
  stats_.sprites = static_cast<int>(current_.size());
  stats_.coveredPixels = currentCovered_;
  if (keepHistory_) history_.push_back(current_);
  // Swap then clear keeps this frame in last_ and reuses the old last_ storage for the next frame.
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
  // A display never opened still yields a 1 x 1 picture, and all-zero bytes make it black with
  // alpha 0.
  img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  auto bytes = encodeBmp(img);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // False when the file could not be opened or the write failed.
  return static_cast<bool>(out);
}

}  // namespace zen
