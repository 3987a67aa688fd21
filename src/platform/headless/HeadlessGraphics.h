#pragma once
// Drawing without a window: every call is recorded so tests can check what was drawn.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/Graphics.h"

namespace zen {

// The text of a recorded draw: a pointer to one copy of the string, kept by the back end that
// recorded it for as long as it lives (records are copied freely, so a frame's end cannot free it).
// Reads as a const std::string; records of images and shapes have the empty text.
class DrawText {
 public:
  DrawText() = default;
  explicit DrawText(const std::string* s) : s_(s) {}
  const std::string& str() const { return s_ ? *s_ : noText(); }
  operator const std::string&() const { return str(); }
  std::string_view view() const { return str(); }
  bool empty() const { return str().empty(); }
  size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  friend bool operator==(const DrawText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const DrawText& a, const DrawText& b) { return a.view() == b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const DrawText& t) { return out << t.str(); }

 private:
  static const std::string& noText();
  const std::string* s_ = nullptr;
};

// 64 bytes and trivially copyable: the busiest waves record over ten thousand a frame.
struct DrawRecord {
  enum class Kind : uint8_t { Image, Rect, Oval, Text } kind = Kind::Image;
  ImageHandle image = kNoImage;
  DrawText text{};
  FontHandle font = -1;
  float x = 0, y = 0, w = 0, h = 0;
  DrawState state{};
};

class HeadlessGraphics : public Graphics {
 public:
  bool openDisplay(int width, int height, int depth) override;
  void closeDisplay() override { open_ = false; }
  void setTitle(std::string_view title) override { title_ = title; }
  std::vector<DisplayModeInfo> displayModes() override { return modes_; }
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
  // Fixed metrics: every character is 0.6 x the pixel size wide, a line is the pixel size high.
  int textWidth(std::string_view text) const override;
  int textHeight(std::string_view text) const override;

  void present() override;
  void clear() override;
  bool saveScreenshot(const std::string& path) override;
  RenderStats lastFrameStats() const override { return stats_; }

  // --- for tests and benchmarks ---
  // Makes an image of a given size without a file (as if it had been loaded).
  ImageHandle addImage(int width, int height, const std::string& name = {});
  const std::string& imageName(ImageHandle image) const;
  const std::vector<DrawRecord>& currentFrame() const { return current_; }
  const std::vector<DrawRecord>& lastFrame() const { return last_; }
  void setDisplayModes(std::vector<DisplayModeInfo> modes) { modes_ = std::move(modes); }
  // Keep every presented frame's records (benchmark recording).
  void setKeepHistory(bool keep) { keepHistory_ = keep; }
  const std::vector<std::vector<DrawRecord>>& history() const { return history_; }
  bool isOpen() const { return open_; }
  const std::string& title() const { return title_; }
  int presentCount() const { return presents_; }

 private:
  struct ImageInfo {
    int width = 0, height = 0;
    std::string name;
    bool live = true;
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  inline void record(DrawRecord::Kind kind, ImageHandle image, DrawText text, float x, float y, float w, float h);
  const std::string* keepText(std::string_view text);
  std::vector<ImageInfo> images_;
  std::vector<int> fontSizes_;
  FontHandle font_ = -1;
  int width_ = 0, height_ = 0;
  bool open_ = false;
  std::string title_;
  std::vector<DisplayModeInfo> modes_ = {
      {640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
  std::vector<DrawRecord> current_, last_;
  double currentCovered_ = 0;  // summed as each draw is recorded, in drawing order
  std::vector<std::vector<DrawRecord>> history_;
  bool keepHistory_ = false;
  // Every text drawn so far, once each: records point into it.
  std::unordered_set<std::string, TextHash, std::equal_to<>> texts_;
  RenderStats stats_;
  int presents_ = 0;
};

// Inline: the busiest waves draw over ten thousand images a frame, and a back end that wraps this
// one (the benchmarks' does) then makes one call per draw, not three.
inline void HeadlessGraphics::drawImage(ImageHandle image, float x, float y) {
  if (image < 0 || image >= static_cast<int>(images_.size())) return;
  const ImageInfo& info = images_[image];
  if (!info.live || info.width == 0) return;
  record(DrawRecord::Kind::Image, image, DrawText{}, x, y, static_cast<float>(info.width),
         static_cast<float>(info.height));
}

// Every field is written once in place, not built aside and copied in (read back wider than it
// was written, that copy stalls); the covered area is summed here so a present has no pass over
// the frame.
inline void HeadlessGraphics::record(DrawRecord::Kind kind, ImageHandle image, DrawText text, float x, float y, float w,
                                     float h) {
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

}  // namespace zen
