#pragma once
// Shared pieces of the benchmark programs: figures, timing, and a game on the headless back end.
#include <chrono>
#include <cstdio>
#include <functional>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "gameplay/NewGame.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen::bench {

// One figure per line: "name value unit". Also kept for the JSON file.
struct Figure {
  std::string name;
  double value;
  std::string unit;
};

class Report {
 public:
  void add(const std::string& name, double value, const std::string& unit);
  // Writes {"figures": {name: {"value": v, "unit": u}}} to path (nothing when path is empty).
  bool writeJson(const std::string& path) const;
  const std::vector<Figure>& figures() const { return figures_; }

 private:
  std::vector<Figure> figures_;
};

using Clock = std::chrono::steady_clock;
inline double microsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}
// User + system CPU time of the whole process (every thread), in milliseconds.
double processCpuMs();
// Peak resident set size of this process, in megabytes.
double peakRssMb();

double median(std::vector<double> v);
double percentile(std::vector<double> v, double p);

// Headless graphics that stamps the time of every present, so a loop's frames can be timed
// without touching the loop.
// With discard set, draws are dropped instead of recorded: what is left is the game's own cost.
class StampingGraphics : public HeadlessGraphics {
 public:
  void present() override {
    HeadlessGraphics::present();
    if (stamping) stamps.push_back(Clock::now());
    if (onPresent) onPresent(lastFrame());
  }
  FontHandle loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) override {
    FontHandle f = HeadlessGraphics::loadFont(ttfBytes, pixelSize);
    if (f >= 0) fonts.push_back({ttfBytes, pixelSize});
    return f;
  }
  void drawImage(ImageHandle image, float x, float y) override {
    if (!discard) HeadlessGraphics::drawImage(image, x, y);
  }
  void fillRect(float x, float y, float w, float h) override {
    if (!discard) HeadlessGraphics::fillRect(x, y, w, h);
  }
  void fillOval(float x, float y, float w, float h) override {
    if (!discard) HeadlessGraphics::fillOval(x, y, w, h);
  }
  void drawText(std::string_view text, float x, float y) override {
    if (!discard) HeadlessGraphics::drawText(text, x, y);
  }
  bool stamping = false;
  bool discard = false;
  std::vector<Clock::time_point> stamps;
  // Called with every presented frame's records.
  std::function<void(const std::vector<DrawRecord>&)> onPresent;
  // Every font loaded, in handle order (the bytes are the built-in files, which live forever).
  struct FontSource {
    std::span<const uint8_t> bytes;
    int pixelSize;
  };
  std::vector<FontSource> fonts;
};

class StampingBackend : public Backend {
 public:
  Graphics& graphics() override { return graphics_; }
  Audio& audio() override { return audio_; }
  void pollEvents(Input&) override {}
  uint64_t millis() override { return static_cast<uint64_t>(clockMs_); }
  void waitFrameSlot() override { clockMs_ += 1000.0 / 60.0; }
  bool openURL(const std::string&) override { return true; }
  bool headless() const override { return true; }
  StampingGraphics& headlessGraphics() { return graphics_; }

 private:
  StampingGraphics graphics_;
  HeadlessAudio audio_;
  double clockMs_ = 0;
};

// A complete game context on the headless back end at width x height, with the images and
// sounds of dataDir (the generated assets) where they exist and stand-ins where they do not.
struct HeadlessGame {
  HeadlessGame(int width, int height, const std::string& dataDir, uint64_t seed);
  StampingBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
  StampingGraphics& gfx() { return backend.headlessGraphics(); }
  int missingImages = 0;
};

// A demonstration game on Insane, unpaced, as every benchmark plays its waves.
std::unique_ptr<newGame> insaneDemonstration(GameContext& ctx);

// The folder with graphics/ and Sounds/: ZENTARA_DATA_DIR, else beside this program.
std::string dataDirectory();

}  // namespace zen::bench
