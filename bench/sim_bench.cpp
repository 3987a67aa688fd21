// Simulation cost per frame on the headless back end: every wave 1-50 on Insane played as a
// demonstration game, and the title loop.
//
//   zentara_bench_sim [--frames N] [--repeat R] [--json FILE] [--waves A-B]
//   zentara_bench_sim --census WAVE     what the busiest frame of a wave draws
//   zentara_bench_sim --digest [--waves A-B] [--frames N]
//                                       a hash of every draw of those waves and of the title loop:
//                                       the same before and after a speed-up, or the stream changed
//
// Each wave runs R times from the same seed; a frame's time is the least of its R runs, which
// takes the other processes of the machine out of the figure (the work is identical each time).
// The "logic" figures repeat the runs with every draw dropped instead of recorded: the cost of the
// game itself without the headless back end's bookkeeping.
#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "gameplay/NewGame.h"
#include "gameplay/WaveScreen.h"
#include "core/ScreenStack.h"
#include "shell/TitleScreen.h"

using namespace zen;
using namespace zen::bench;

namespace {

// Results of one play of a wave. The two peaks are maxima over all frames played, so they need not
// come from the same frame.
struct WaveTimes {
  double startWaveUs = 0;
  std::vector<double> frameUs;
  int enemiesAtStart = 0;
  double peakDrawsPerFrame = 0;
  double peakCoveredMpix = 0;
};

// Builds a fresh 1024x768 headless game from the given seed, so each call repeats identical work.
// Constructing the SoloWave is timed apart from its frames. When frame() returns a non-negative
// value the loop stops, so frameUs can hold fewer than frames entries.
WaveTimes playWave(int wave, int frames, uint64_t seed, const std::string& dataDir, bool discardDraws) {
  HeadlessGame hg(1024, 768, dataDir, seed);
  hg.gfx().discard = discardDraws;
  GameContext& ctx = hg.ctx;
  auto game = insaneDemonstration(ctx);

  WaveTimes t;
  auto t0 = Clock::now();
  SoloWave play(ctx, *game, wave);
  t.startWaveUs = microsSince(t0);
  t.enemiesAtStart = static_cast<int>(game->enemies.size());
  for (int f = 0; f < frames; ++f) {
    // A demonstration ends after 500 frames; the measurement goes on with the same wave.
    game->current->demoFrames = 0;
    auto s = Clock::now();
    int r = play.frame();
    t.frameUs.push_back(microsSince(s));
    // The statistics are read after frame() returns, so they describe the frame just played.
    t.peakDrawsPerFrame = std::max<double>(t.peakDrawsPerFrame, hg.gfx().lastFrameStats().sprites);
    // Converts covered pixels to megapixels; for example, 2,500,000 pixels gives 2.5.
    t.peakCoveredMpix = std::max(t.peakCoveredMpix, hg.gfx().lastFrameStats().coveredPixels / 1e6);
    if (r >= 0) break;  // the wave was cleared
  }
  return t;
}

// Runs the title screen through a ScreenStack for exactly frames frames with no early exit, so the
// result always has frames entries.
std::vector<double> titleLoop(int frames, uint64_t seed, const std::string& dataDir) {
  HeadlessGame hg(1024, 768, dataDir, seed);
  hg.ctx.turboMode = 1;
  std::vector<double> us;
  ScreenStack screens(hg.ctx, nullptr);
  screens.push(std::make_unique<TitleScreen>(hg.ctx));
  for (int f = 0; f < frames; ++f) {
    auto s = Clock::now();
    screens.frame();
    us.push_back(microsSince(s));
  }
  return us;
}

// What the busiest frame of a wave draws, by image (or primitive), most drawn first.
void census(int wave, int frames, const std::string& dataDir) {
  // Seed 1000 + wave is the seed the timing runs and the digest use, so the census looks at the
  // same game they measure.
  HeadlessGame hg(1024, 768, dataDir, 1000 + wave);
  GameContext& ctx = hg.ctx;
  auto game = insaneDemonstration(ctx);
  SoloWave play(ctx, *game, wave);
  std::vector<DrawRecord> busiest;
  int busiestFrame = 0;
  for (int f = 0; f < frames; ++f) {
    game->current->demoFrames = 0;
    int r = play.frame();
    // "Busiest" means the most draw records. The strict comparison keeps the earliest frame on a
    // tie, and the records are copied out so later frames do not replace them.
    if (hg.gfx().lastFrame().size() > busiest.size()) {
      busiest = hg.gfx().lastFrame();
      busiestFrame = f;
    }
    if (r >= 0) break;
  }
  std::map<std::string, std::pair<int, double>> byName;
  for (const DrawRecord& d : busiest) {
    // Images are grouped by name. Every rect, oval and text record shares one row per kind.
    std::string key = d.kind == DrawRecord::Kind::Image  ? hg.gfx().imageName(d.image)
                      : d.kind == DrawRecord::Kind::Rect ? "<rect>"
                      : d.kind == DrawRecord::Kind::Oval ? "<oval>"
                                                         : "<text>";
    auto& e = byName[key];
    e.first += 1;
    // Area is w*h times both scales, taken as an absolute value so mirrored (negative) scales
    // still add. For example, a 32x32 image at scales 2 and -2 adds 4096.
    e.second += std::fabs(d.w * d.state.scaleX * d.h * d.state.scaleY);
  }
  std::vector<std::pair<std::string, std::pair<int, double>>> rows(byName.begin(), byName.end());
  // Sorts by draw count, highest first. std::sort is not stable, so rows with equal counts come
  // out in no set order.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
  // The enemy count is taken when the loop ends, not at the busiest frame.
  std::printf("wave %d, frame %d: %zu draws, %d enemies\n", wave, busiestFrame, busiest.size(),
              static_cast<int>(game->enemies.size()));
  for (const auto& [name, v] : rows)
    std::printf("  %-28s %6d draws %9.3f Mpix\n", name.c_str(), v.first, v.second / 1e6);
}

// FNV-1a over the fields of every record and the frame's statistics, in drawing order.
struct StreamHash {
  uint64_t h = 1469598103934665603ull;
  // Each byte is XORed in, then multiplied, wrapping modulo 2^64. This makes the result depend on
  // the order of the bytes.
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void frame(const HeadlessGraphics& g) {
    for (const DrawRecord& d : g.lastFrame()) {
      value(static_cast<int>(d.kind));
      value(d.image);
      const std::string& text = d.text;
      // The length goes in before the characters, so "ab" then "c" hashes differently from "a"
      // then "bc".
      value(text.size());
      bytes(text.data(), text.size());
      value(d.font);
      // Floats are hashed by their bits. Any change in position, scale or rotation changes the
      // digest, and 0.0 and -0.0 differ.
      for (float f : {d.x, d.y, d.w, d.h, d.state.alpha, d.state.scaleX, d.state.scaleY, d.state.rotation}) value(f);
      value(d.state.blend);
      for (uint8_t c : {d.state.r, d.state.g, d.state.b}) value(c);
    }
    const RenderStats s = g.lastFrameStats();
    value(s.sprites);
    value(s.coveredPixels);
  }
};

// Gives each wave its own hash over every frame's draw stream, then hashes 900 title frames from
// seed 7. Those title settings are the ones the timing runs in main use. Always returns 0.
int digest(int firstWave, int lastWave, int frames, const std::string& dataDir) {
  for (int wave = firstWave; wave <= lastWave; ++wave) {
    HeadlessGame hg(1024, 768, dataDir, 1000 + wave);
    GameContext& ctx = hg.ctx;
    auto game = insaneDemonstration(ctx);
    auto play = std::make_unique<SoloWave>(ctx, *game, wave);
    StreamHash hash;
    int f = 0;
    for (; f < frames; ++f) {
      game->current->demoFrames = 0;
      int r = play->frame();
      hash.frame(hg.gfx());
      if (r >= 0) break;
    }
    // The enemy count is read before play is destroyed. The score and the random draw printed
    // below are read after.
    const size_t enemies = game->enemies.size();
    play.reset();
    // The next random number tells whether the game drew the same numbers on the way.
    std::printf("wave %02d frames %4d draws %016llx enemies %zu score %d next random %d\n", wave, f,
                static_cast<unsigned long long>(hash.h), enemies, ctx.run.score(), ctx.rng.intIn(0, 1 << 30));
  }
  // Same seed and frame count as the titleLoop calls in main, so both title runs cover the same
  // frames.
  HeadlessGame hg(1024, 768, dataDir, 7);
  hg.ctx.turboMode = 1;
  ScreenStack screens(hg.ctx, nullptr);
  screens.push(std::make_unique<TitleScreen>(hg.ctx));
  StreamHash hash;
  for (int f = 0; f < 900; ++f) {
    screens.frame();
    hash.frame(hg.gfx());
  }
  std::printf("title frames  900 draws %016llx\n", static_cast<unsigned long long>(hash.h));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults: 600 frames per wave, 3 repeats, waves 1 to 50.
  int frames = 600, repeat = 3, firstWave = 1, lastWave = 50;
  std::string json;
  bool digestOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Returns an empty string when the option has no argument. atoi of that gives 0.
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--frames")
      frames = std::atoi(next().c_str());
    else if (a == "--repeat")
      repeat = std::max(1, std::atoi(next().c_str()));
    else if (a == "--json")
      json = next();
    else if (a == "--census") {
      // Runs at once with the frame count parsed so far, so --frames only applies when it comes
      // before --census.
      census(std::atoi(next().c_str()), frames, dataDirectory());
      return 0;
    } else if (a == "--digest")
      digestOnly = true;
    else if (a == "--waves") {
      std::string r = next();
      firstWave = std::atoi(r.c_str());
      auto dash = r.find('-');
      // "7" gives waves 7 to 7 and "3-9" gives 3 to 9. If B is below A, the wave loops run zero
      // times.
      lastWave = dash == std::string::npos ? firstWave : std::atoi(r.c_str() + dash + 1);
    } else {
      std::fprintf(stderr,
                   "usage: zentara_bench_sim [--frames N] [--repeat R] [--waves A-B] [--json FILE]\n"
                   "       zentara_bench_sim --census WAVE [--frames N]\n"
                   "       zentara_bench_sim --digest [--waves A-B] [--frames N]\n");
      return 2;
    }
  }
  unsetenv("ZENTARA_SCORE_SERVER");
  const std::string dataDir = dataDirectory();
  if (digestOnly) return digest(firstWave, lastWave, frames, dataDir);
  Report report;
  {
    // A throwaway game used only to count the images that failed to load, reported once.
    HeadlessGame probe(1024, 768, dataDir, 1);
    report.add("sim_missing_images", probe.missingImages, "count");
  }

  int slowest = 0, slowestLogic = 0;
  double slowestMedian = -1, slowestWorst = 0, worstOfAll = 0, slowestLogicMedian = -1;
  std::vector<double> allFrames;
  for (int wave = firstWave; wave <= lastWave; ++wave) {
    std::vector<double> best, bestLogic;
    // Starts high so the first run's start time always replaces it; after that it keeps the least
    // over the repeats.
    double startUs = 1e30;
    WaveTimes last;
    // The first run is copied whole. Later runs lower each frame to the minimum over the shorter
    // length, ignoring extra frames. For example, {100, 90} with {95, 120} gives {95, 90}.
    auto keepBest = [](std::vector<double>& best, const std::vector<double>& t) {
      if (best.empty()) best = t;
      for (size_t f = 0; f < best.size() && f < t.size(); ++f) best[f] = std::min(best[f], t[f]);
    };
    for (int r = 0; r < repeat; ++r) {
      WaveTimes t = playWave(wave, frames, 1000 + wave, dataDir, false);
      keepBest(best, t.frameUs);
      startUs = std::min(startUs, t.startWaveUs);
      // The peak draw and coverage figures come from the last recorded run only.
      last = std::move(t);
      // Each repeat plays the wave twice from the same seed, once recording draws and once
      // discarding them.
      keepBest(bestLogic, playWave(wave, frames, 1000 + wave, dataDir, true).frameUs);
    }
    const double med = median(best);
    const double logicMed = median(bestLogic);
    // "Worst" is the largest of the per-frame minima, not the slowest single run.
    const double worst = best.empty() ? 0 : *std::max_element(best.begin(), best.end());
    char name[64];
    std::snprintf(name, sizeof name, "sim_wave%02d", wave);
    report.add(std::string(name) + "_median", med, "us/frame");
    report.add(std::string(name) + "_worst", worst, "us/frame");
    report.add(std::string(name) + "_startwave", startUs, "us");
    report.add(std::string(name) + "_logic_median", logicMed, "us/frame");
    report.add(std::string(name) + "_peak_draws", last.peakDrawsPerFrame, "draws/frame");
    report.add(std::string(name) + "_peak_covered", last.peakCoveredMpix, "Mpix/frame");
    if (logicMed > slowestLogicMedian) {
      slowestLogicMedian = logicMed;
      slowestLogic = wave;
    }
    // Reported only when the wave was cleared before the requested frame count.
    if (static_cast<int>(best.size()) < frames)
      report.add(std::string(name) + "_frames", static_cast<double>(best.size()), "frames");
    // Pools every wave's best frames so the p99 below covers all waves together.
    allFrames.insert(allFrames.end(), best.begin(), best.end());
    // The strict comparison keeps the earlier wave on a tie. The -1 start lets the first wave
    // always be taken.
    if (med > slowestMedian) {
      slowestMedian = med;
      slowest = wave;
      slowestWorst = worst;
    }
    worstOfAll = std::max(worstOfAll, worst);
  }
  report.add("sim_slowest_wave", slowest, "wave");
  report.add("sim_slowest_wave_median", slowestMedian, "us/frame");
  report.add("sim_slowest_wave_worst", slowestWorst, "us/frame");
  report.add("sim_slowest_wave_logic", slowestLogic, "wave");
  report.add("sim_slowest_wave_logic_median", slowestLogicMedian, "us/frame");
  report.add("sim_all_waves_p99", percentile(allFrames, 99), "us/frame");
  report.add("sim_all_waves_worst", worstOfAll, "us/frame");

  std::vector<double> best;
  for (int r = 0; r < repeat; ++r) {
    // Same best-of-repeat minimum as keepBest, over 900 title frames.
    auto t = titleLoop(900, 7, dataDir);
    if (best.empty()) best = t;
    for (size_t f = 0; f < best.size() && f < t.size(); ++f) best[f] = std::min(best[f], t[f]);
  }
  report.add("sim_title_median", median(best), "us/frame");
  report.add("sim_title_worst", best.empty() ? 0 : *std::max_element(best.begin(), best.end()), "us/frame");
  report.add("sim_peak_rss", peakRssMb(), "MB");
  // The exit status is 1 when writing the JSON report fails, 0 otherwise.
  return report.writeJson(json) ? 0 : 1;
}
