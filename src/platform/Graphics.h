#pragma once
// The 2D drawing layer every loop draws through. Two back ends: the real one (OpenGL) and
// a headless one that records what was drawn.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

inline constexpr int kBlendAlpha = 3;
inline constexpr int kBlendAdditive = 4;

using ImageHandle = int;  // -1 = no image
using FontHandle = int;   // -1 = no font
inline constexpr ImageHandle kNoImage = -1;

struct DrawState {
  int blend = kBlendAlpha;
  float alpha = 1.0f;
  uint8_t r = 255, g = 255, b = 255;
  float scaleX = 1.0f, scaleY = 1.0f;
  float rotation = 0.0f;  // degrees, clockwise
};

struct DisplayModeInfo {
  int width = 0, height = 0, depth = 0, refresh = 0;
};

struct RenderStats {
  int drawCalls = 0;         // GL draw calls issued in the last presented frame
  int sprites = 0;           // quads submitted in the last presented frame
  double coveredPixels = 0;  // screen area covered by those quads
};

class Graphics {
 public:
  virtual ~Graphics() = default;

  // Display. depth 0 opens a window, anything else the full screen.
  virtual bool openDisplay(int width, int height, int depth) = 0;
  virtual void closeDisplay() = 0;
  virtual void setTitle(std::string_view title) = 0;
  virtual std::vector<DisplayModeInfo> displayModes() = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Images: pure black is transparent, smoothed, handle at the centre.
  virtual ImageHandle loadImage(const std::string& path) = 0;
  virtual int imageWidth(ImageHandle image) const = 0;
  virtual int imageHeight(ImageHandle image) const = 0;
  // A copy of the current picture, as an image that can be drawn later.
  virtual ImageHandle grabScreen() = 0;
  virtual void freeImage(ImageHandle image) = 0;

  // Draw state: every routine sets what it needs and leaves it as set.
  DrawState& state() { return state_; }
  const DrawState& state() const { return state_; }
  void setBlend(int mode) { state_.blend = mode; }
  void setAlpha(float a) { state_.alpha = a; }
  void setColour(int r, int g, int b) {
    state_.r = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
    state_.g = static_cast<uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
    state_.b = static_cast<uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b);
  }
  void setScale(float sx, float sy) {
    state_.scaleX = sx;
    state_.scaleY = sy;
  }
  void setRotation(float degrees) { state_.rotation = degrees; }
  // Alpha blending, alpha 1, scale 1, rotation 0, white.
  void resetDrawState() { state_ = DrawState{}; }

  // Primitives, drawn with the current state. Missing images draw nothing.
  virtual void drawImage(ImageHandle image, float x, float y) = 0;
  virtual void fillRect(float x, float y, float w, float h) = 0;
  virtual void fillOval(float x, float y, float w, float h) = 0;

  // Text in the current font at its top-left corner (x, y).
  virtual FontHandle loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) = 0;
  virtual void setFont(FontHandle font) = 0;
  virtual FontHandle currentFont() const = 0;
  virtual void drawText(std::string_view text, float x, float y) = 0;
  virtual int textWidth(std::string_view text) const = 0;
  virtual int textHeight(std::string_view text) const = 0;

  // Shows the picture. The picture is kept: the next frame draws over it.
  virtual void present() = 0;
  virtual void clear() = 0;
  virtual bool saveScreenshot(const std::string& path) = 0;
  virtual RenderStats lastFrameStats() const = 0;

 protected:
  DrawState state_;
};

}  // namespace zen
