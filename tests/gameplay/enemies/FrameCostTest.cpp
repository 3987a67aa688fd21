#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "core/EmbeddedFiles.h"
#include "gameplay/enemies/Arena.h"
#include "gameplay/WaveData.h"

namespace zen {
namespace {

using test::Arena;
using test::atDifficulty;

// A frame's budget is a millisecond in an optimised build. Unoptimised or sanitised builds run many
// times slower, so there the check only catches a gross regression.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr double kBudgetMicros = 1000;
#else
constexpr double kBudgetMicros = 20000;
#endif

struct Cost {
  size_t enemies = 0;
  double medianMicros = 0, p99Micros = 0, worstMicros = 0;
};

// CPU time of this thread: the machine running the tests is shared, and wall time would count the
// moments the test was not running at all.
double threadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The enemy side of a game frame: every enemy updated, separated, clamped, hunting and ticking,
// timed frame by frame from frame 150 on (all enemies moving and firing).
Cost measureWave(int wave, int difficulty, int frames, int firstTimed = 150) {
  Arena arena;
  atDifficulty(arena.ctx.run, difficulty);
  char name[32];
  std::snprintf(name, sizeof name, "Levels/w%02d.zt", wave);
  auto record = waveData::loadWave(openEmbedded(name));
  RescuableList& figures = record->spawnRescuables(arena.ctx);
  EnemyList& enemies = record->spawnEnemies(arena.ctx);
  addBosses(arena.ctx, wave, enemies);
  const float px = arena.ctx.screenWidth / 2.0f, py = arena.ctx.screenHeight / 2.0f;
  const float maxX = arena.ctx.screenWidth - 5.0f, maxY = arena.ctx.screenHeight - 5.0f;
  BulletList shots;
  std::vector<double> times;

  for (int f = 0; f < firstTimed + frames; ++f) {
    arena.atWaveFrame(f);
    shots.clear();
    const double start = threadMicros();
    for (size_t i = 0; i < enemies.size(); ++i) {
      enemy& e = *enemies[i];
      e.update(arena.ctx, px, py, shots);
      e.separate(arena.ctx, enemies, px, py);
      e.x = std::clamp(e.x, 5.0f, maxX);
      e.y = std::clamp(e.y, 5.0f, maxY);
      e.hunt(arena.ctx, figures, px, py);
      if (e.generatorTick(arena.ctx)) enemies.push_back(e.releaseChild(arena.ctx));
      e.launcherTick(arena.ctx);
      e.touchesRect(arena.ctx, px - 8, py - 8, 16, 16);
    }
    const double stop = threadMicros();
    if (f >= firstTimed) times.push_back(stop - start);
  }
  std::sort(times.begin(), times.end());
  return {enemies.size(), times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

TEST(FrameCost, CrowdedWavesSimulateWellUnderAMillisecond) {
  struct Named {
    int wave, difficulty;
  };
  for (Named n : {Named{45, 3}, Named{40, 1}, Named{40, 3}}) {
    const Cost c = measureWave(n.wave, n.difficulty, 600);
    std::printf(
        "[ cost     ] wave %d difficulty %d: %zu enemies, median %.1f us, 99%% %.1f us, worst %.1f us per frame\n",
        n.wave, n.difficulty, c.enemies, c.medianMicros, c.p99Micros, c.worstMicros);
    EXPECT_LT(c.medianMicros, kBudgetMicros) << "wave " << n.wave;
  }

  // Every built-in wave on Insane, to find the costliest.
  int slowest = 0;
  Cost worst;
  for (int wave = 1; wave <= 50; ++wave) {
    const Cost c = measureWave(wave, 3, 150);
    if (c.medianMicros > worst.medianMicros) {
      worst = c;
      slowest = wave;
    }
  }
  std::printf("[ cost     ] costliest on Insane: wave %d, %zu enemies, median %.1f us per frame\n", slowest,
              worst.enemies, worst.medianMicros);
  EXPECT_LT(worst.medianMicros, kBudgetMicros);
}

}  // namespace
}  // namespace zen
