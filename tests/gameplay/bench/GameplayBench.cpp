// Time per simulated frame of a busy wave on the headless back end.
//   gameplay_bench [wave] [difficulty] [frames]
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/GameContext.h"
#include "gameplay/NewGame.h"
#include "gameplay/WaveScreen.h"
#include "platform/headless/HeadlessBackend.h"

using namespace zen;

namespace {
// CPU time of this thread: on a shared machine the wall clock also counts other programs.
double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  // Seconds and nanoseconds are both converted to microseconds, so the difference of two readings
  // is a CPU time in microseconds.
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The vector is taken by value, so sorting does not reorder the caller's samples. The median is at
// index size/2 and p95 at size*95/100; with 600 samples these are indexes 300 and 570.
void report(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  std::printf("  %s: mean %.1f us, median %.1f us, p95 %.1f us, max %.1f us\n", what,
              sum / static_cast<double>(v.size()), v[v.size() / 2], v[v.size() * 95 / 100], v.back());
}
}  // namespace

int main(int argc, char** argv) {
  // Wave 45, difficulty 3 and 600 frames are the defaults. atoi reads a non-numeric argument as 0.
  const int wave = argc > 1 ? std::atoi(argv[1]) : 45;
  const int difficulty = argc > 2 ? std::atoi(argv[2]) : 3;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 600;

  HeadlessBackend backend;
  Input input;
  FramePump pump(backend, input);
  GameContext ctx(backend, input, pump);
  HeadlessGraphics& gfx = backend.headlessGraphics();
  // The display and the context share one 1024x768 size, and the scale is computed before the
  // projection.
  gfx.openDisplay(1024, 768, 0);
  ctx.screenWidth = 1024;
  ctx.screenHeight = 768;
  ctx.computeScale();
  ctx.computeProjection();
  // Every image slot gets a 32x32 headless image and every sound slot a headless sound, so a frame
  // can draw and play everything without loading files.
  for (int i = 0; i < static_cast<int>(Img::Count); ++i) ctx.images[i] = gfx.addImage(32, 32);
  for (int i = 0; i < static_cast<int>(Snd::Count); ++i) ctx.sounds[i] = backend.headlessAudio().addSound("s");
  static const uint8_t font[1] = {1};
  ctx.fontSmall = gfx.loadFont(font, 15);
  ctx.settings.controlScheme = 1;
  // With shrapnel on, explosions produce the bursts counted in the verbose line.
  ctx.settings.shrapnelOn = 1;
  ctx.run.begin(GameMode::Arcade, difficulty);

  auto game = newGame::Create(ctx, 1, 4);
  game->reset(ctx);
  // Built with a wave number, the play loads and spawns that wave, so the enemy counts printed
  // below are those at the start.
  SoloWave play(ctx, *game, wave);
  game->current->invincible = 1;  // keeps the ship alive, so no respawn pauses the timing
  std::printf("wave %d difficulty %d: %zu enemies, %zu figures at the start\n", wave, difficulty, game->enemies.size(),
              game->rescuables.size());

  std::vector<double> us, cpu;
  size_t busiest = 0;
  for (int f = 0; f < frames; ++f) {
    // The enemy count is taken before each frame, so busiest is the largest count any timed frame
    // started with.
    busiest = std::max(busiest, game->enemies.size());
    const double c0 = cpuMicros();
    const auto t0 = std::chrono::steady_clock::now();
    // Only this call lies between the two clock readings, so the samples cover the frame alone,
    // not the logging.
    const int r = play.frame();
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(cpuMicros() - c0);
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    // Setting BENCH_VERBOSE prints the object counts of any frame that took more than 2000 us of
    // wall-clock time.
    if (std::getenv("BENCH_VERBOSE") && us.back() > 2000) {
      const WavePlay& w = *game->current;
      std::printf(
          "  frame %d: %.0f us, %zu enemies, %zu enemy shots, %zu shots, %zu bursts, %zu explosions, %zu texts\n", f,
          us.back(), game->enemies.size(), w.enemyShots.size(), w.playerShots.size(), w.shrapnels.size(),
          w.explosions.size(), w.texts.size());
    }
    // A non-negative result means the wave has ended, so fewer than the requested number of frames
    // may be timed and reported.
    if (r >= 0) break;
  }
  std::printf("%zu frames (up to %zu enemies, %zu left)\n", us.size(), busiest, game->enemies.size());
  report("wall clock", us);
  report("thread CPU", cpu);
  return 0;
}
