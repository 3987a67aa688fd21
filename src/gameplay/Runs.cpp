#include "gameplay/Runs.h"

#include <array>

#include "core/ScoreTables.h"
#include "core/TextLayout.h"
#include "gameplay/NewGame.h"

namespace zen {
namespace {

void traceGameStart(GameContext& ctx, const char* mode, int wave) {
  JsonObject details;
  details.set("mode", mode).set("wave", wave).set("difficulty", ctx.difficulty);
  ctx.trace().event("gameStart", details);
}

}  // namespace

void runArcade(GameContext& ctx, newGame& game, int startWave, const BackdropFrame& backdrop) {
  ctx.run.begin(GameMode::Arcade);
  traceGameStart(ctx, "arcade", startWave);
  game.reset(ctx);
  int wave = startWave;
  int r = 0;
  do {
    game.startWave(ctx, wave);
    r = game.play(ctx);
    wave += 1;
    if (wave > 50) {
      r = 1;
      showGameComplete(ctx, backdrop);
    }
  } while (r != 1);
}

void runExtend(GameContext& ctx, newGame& game, int startWave, const BackdropFrame& backdrop) {
  ctx.run.begin(GameMode::Extend);
  ctx.difficulty = 1;
  traceGameStart(ctx, "extend", startWave);
  game.reset(ctx);
  int wave = startWave;
  int count = startWave;
  int r = 0;
  bool stopped = false;
  do {
    game.startWave(ctx, wave);
    r = game.play(ctx);
    wave += 1;
    count += 1;
    if (wave > 50) {
      wave = 1;
      ctx.difficulty += 1;
    }
    if (count > 150) stopped = true;
  } while (r != 1 && !stopped);
  if (count > 150) {
    showGameComplete(ctx, backdrop);
    // A run that survived its last wave never passed through game over: its score is
    // entered here, so finishing the run does not lose it.
    if (r != 1) ctx.runNameEntry(std::string(scoreTableName(ScoreTable::Extend)), ctx.run.score());
  }
  ctx.difficulty = 1;
}

void runDemonstration(GameContext& ctx, newGame& demoGame) {
  static constexpr std::array<int, 10> kDemoWaves = {10, 20, 47, 35, 44, 19, 25, 33, 42, 43};
  demoGame.demoMode = 1;
  const int wave = kDemoWaves[static_cast<size_t>(ctx.rng.intIn(1, 10) - 1)];
  traceGameStart(ctx, "demo", wave);
  demoGame.startWave(ctx, wave);
  demoGame.play(ctx);
  ctx.run.restartWarpFrame();
  ctx.gfx.setFont(ctx.fontMain);
}

void showGameComplete(GameContext& ctx, const BackdropFrame& backdrop) {
  Graphics& g = ctx.gfx;
  ctx.playSound(SoundChannel::Event, Snd::GameComplete);
  ctx.trace().sticky().set("screen", "game-complete");
  for (int i = 0; i < 150; ++i) {
    if (backdrop) backdrop();
    g.resetDrawState();
    g.setScale(ctx.scaleX, ctx.scaleY);
    g.setColour(255, 255, 255);
    g.drawText("Game Complete", centredByA(ctx, "Game Complete") - 50 * ctx.scaleX,
               static_cast<float>(ctx.screenHeight / 2));
    ctx.endFrame(true);  // paced whatever turbo says
    g.clear();
  }
}

}  // namespace zen
