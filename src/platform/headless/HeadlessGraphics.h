#pragma once
// Drawing without a window: every call is recorded so tests can check what was drawn.
#include <map>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace zen {

struct DrawRecord {
  enum class Kind { Image, Rect, Oval, Text } kind = Kind::Image;
  ImageHandle image = kNoImage;
  std::string text{};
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
  void clear() override { current_.clear(); }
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
  struct ImageInfo { int width = 0, height = 0; std::string name; bool live = true; };
  void record(DrawRecord r);
  std::vector<ImageInfo> images_;
  std::vector<int> fontSizes_;
  FontHandle font_ = -1;
  int width_ = 0, height_ = 0;
  bool open_ = false;
  std::string title_;
  std::vector<DisplayModeInfo> modes_ = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
  std::vector<DrawRecord> current_, last_;
  std::vector<std::vector<DrawRecord>> history_;
  bool keepHistory_ = false;
  RenderStats stats_;
  int presents_ = 0;
};

}  // namespace zen
