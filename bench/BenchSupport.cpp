/*
 * Collects benchmark figures, measures process CPU time and peak memory, computes order
 * statistics, and builds a headless game for the benchmarks. Report::add prints each figure as it
 * arrives and keeps it for writeJson. HeadlessGame starts the game on a backend whose clock steps
 * one sixtieth of a second per frame slot, and it fills every image slot the data folder left
 * empty.
 */
#include "bench/BenchSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/Files.h"
#include "shell/StartUp.h"

namespace zen::bench {

void Report::add(const std::string& name, double value, const std::string& unit) {
  figures_.push_back({name, value, unit});
  std::printf("%s %.6g %s\n", name.c_str(), value, unit.c_str());
  // Flushed so that each line appears at once, even when output goes to a pipe.
  std::fflush(stdout);
}

bool Report::writeJson(const std::string& path) const {
  if (path.empty()) return true;
  std::ofstream out(path);
  out << "{\n  \"figures\": {\n";
  for (size_t i = 0; i < figures_.size(); ++i) {
    const Figure& f = figures_[i];
    char value[64];
    // NaN and infinities, which JSON cannot hold, are written as 0.
    std::snprintf(value, sizeof value, "%.6g", std::isfinite(f.value) ? f.value : 0.0);
    out << "    \"" << f.name << "\": {\"value\": " << value << ", \"unit\": \"" << f.unit << "\"}"
        << (i + 1 < figures_.size() ? ",\n" : "\n");
  }
  out << "  }\n}\n";
  return static_cast<bool>(out);
}

double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // ru_maxrss is taken as kilobytes: 204800 gives 200.
  return u.ru_maxrss / 1024.0;
}

double median(std::vector<double> v) { return percentile(std::move(v), 50); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Linear interpolation between ranks: five values 1..5 at p = 90 give pos 3.6, so 4 + (5 - 4) *
  // 0.6 = 4.6. At p = 100, pos is 4 and hi is clamped to the last index.
  const double pos = p / 100.0 * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(pos);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

std::string dataDirectory() {
  if (const char* d = std::getenv("ZENTARA_DATA_DIR"); d && *d) return d;
  return executableDir();
}

HeadlessGame::HeadlessGame(int width, int height, const std::string& dataDir, uint64_t seed) {
  ctx.rng.seed(seed);
  ctx.settings = Settings{};
  ctx.settings.screenWidth = width;
  ctx.settings.screenHeight = height;
  ctx.settings.screenDepth = 0;
  StartUpOptions startUp;
  startUp.dataDir = dataDir;
  startUp.width = width;
  startUp.height = height;
  startUp.titleMusic = false;
  zen::startUp(ctx, startUp);
  // Stand-ins keep a run without generated assets measurable.
  for (int i = 0; i < static_cast<int>(Img::Count); ++i) {
    // Img::None is skipped; every other empty slot gets a 32 x 32 image under its path name.
    if (ctx.images[i] == kNoImage && static_cast<Img>(i) != Img::None) {
      ctx.images[i] = gfx().addImage(32, 32, std::string(imagePath(static_cast<Img>(i))));
      ++missingImages;
    }
  }
}

std::unique_ptr<newGame> insaneDemonstration(GameContext& ctx) {
  ctx.run.beginDemonstration(3);
  ctx.turboMode = 1;
  auto game = newGame::Create(ctx, 1, 4);
  game->reset(ctx);
  game->demoMode = 1;
  return game;
}

}  // namespace zen::bench
