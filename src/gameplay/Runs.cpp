/*
 * Drives one run through its waves as a small state machine. step begins the run and pushes a
 * WaveScreen; resume receives that wave's result, and waveEnded chooses NextWave, Complete or
 * Done. Complete draws the first "Game Complete" frame in step, and afterFrame draws the rest up
 * to 150 frames. An Extend run that survived then asks for a name entry, and its return through
 * resume moves the stage to Done, where finish leaves the screen.
 */
#include "gameplay/Runs.h"

#include <array>

#include "core/ScoreTables.h"
#include "core/TextLayout.h"
#include "gameplay/NewGame.h"
#include "gameplay/WaveScreen.h"

namespace zen {
namespace {

constexpr int kGameCompleteFrames = 150;
constexpr int kExtendWaves = 150;

void traceGameStart(GameContext& ctx, const char* mode, int wave) {
  JsonObject details;
  details.set("mode", mode).set("wave", wave).set("difficulty", ctx.run.difficulty());
  ctx.trace().event("gameStart", details);
}

}  // namespace

RunScreen::RunScreen(newGame& game, Kind kind, int startWave, BackdropFrame backdrop)
    : game_(game), kind_(kind), wave_(startWave), count_(startWave), backdrop_(std::move(backdrop)) {}

void RunScreen::begin(GameContext& ctx) {
  switch (kind_) {
    case Kind::Arcade:
      ctx.run.begin(GameMode::Arcade, ctx.chosenDifficulty);
      traceGameStart(ctx, "arcade", wave_);
      game_.reset(ctx);
      break;
    case Kind::Extend:
      ctx.run.begin(GameMode::Extend, 1);
      traceGameStart(ctx, "extend", wave_);
      game_.reset(ctx);
      break;
    case Kind::Demonstration: {
      // Ten entries, indexed by a draw from 1..10 minus 1, so every index stays in range.
      static constexpr std::array<int, 10> kDemoWaves = {10, 20, 47, 35, 44, 19, 25, 33, 42, 43};
      ctx.run.beginDemonstration(ctx.chosenDifficulty);
      game_.demoMode = 1;
      wave_ = kDemoWaves[static_cast<size_t>(ctx.rng.intIn(1, 10) - 1)];
      traceGameStart(ctx, "demo", wave_);
      break;
    }
  }
}

Next RunScreen::step(GameContext& ctx) {
  switch (stage_) {
    case Stage::Begin:
      begin(ctx);
      // The first wave is pushed on the same step that begins the run.
      [[fallthrough]];
    case Stage::NextWave:
      stage_ = Stage::InWave;
      return Next::push(std::make_unique<WaveScreen>(game_, wave_));
    case Stage::Complete:
      ctx.playSound(SoundChannel::Event, Snd::GameComplete);
      ctx.trace().sticky().set("screen", "game-complete");
      completeFrames_ = 0;
      drawGameComplete(ctx);
      return Next::present(true);  // paced whatever turbo says
    default:
      return finish(ctx);
  }
}

void RunScreen::resume(GameContext& ctx, int result) {
  // The InWave check ensures only a wave's end runs endPlay and waveEnded; a return from name
  // entry just moves Entry on to Done.
  if (stage_ == Stage::InWave) {
    game_.endPlay();
    waveEnded(ctx, result);
  }
  if (stage_ == Stage::Entry) stage_ = Stage::Done;
}

void RunScreen::waveEnded(GameContext& ctx, int result) {
  result_ = result;
  wave_ += 1;
  switch (kind_) {
    case Kind::Arcade:
      // Passing wave 50 completes an Arcade run whatever the last result was. Forcing kGameEnded
      // keeps afterFrame from asking for a name entry.
      if (wave_ > 50) {
        result_ = kGameEnded;
        stage_ = Stage::Complete;
      } else {
        stage_ = result_ == kGameEnded ? Stage::Done : Stage::NextWave;
      }
      break;
    case Kind::Extend:
      // count_ starts at the start wave and rises with every wave, while wave_ wraps to 1 at each
      // new difficulty. From wave 1, the run ends after 150 waves, when count_ reaches 151; from
      // wave 10, it ends after 141.
      count_ += 1;
      if (wave_ > 50) {
        wave_ = 1;
        ctx.run.stepUpDifficulty();
      }
      if (result_ != kGameEnded && count_ <= kExtendWaves)
        stage_ = Stage::NextWave;
      else
        stage_ = count_ > kExtendWaves ? Stage::Complete : Stage::Done;
      break;
    case Kind::Demonstration:
      stage_ = Stage::Done;
      break;
  }
}

Next RunScreen::afterFrame(GameContext& ctx) {
  ctx.gfx.clear();
  // step resets the counter and draws frame 1, and this draws frames 2 to 149. The 150th call
  // moves on.
  if (++completeFrames_ < kGameCompleteFrames) {
    drawGameComplete(ctx);
    return Next::present(true);
  }
  // A run that survived its last wave never passed through game over: its score is entered
  // here, so finishing the run does not lose it.
  if (kind_ == Kind::Extend && result_ != kGameEnded) {
    stage_ = Stage::Entry;
    return Next::ask(ScreenRequest::nameEntry(std::string(scoreTableName(ScoreTable::Extend)), ctx.run.score()));
  }
  return finish(ctx);
}

void RunScreen::drawGameComplete(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  if (backdrop_) backdrop_();
  g.resetDrawState();
  g.setScale(ctx.scaleX, ctx.scaleY);
  g.setColour(255, 255, 255);
  g.drawText("Game Complete", centredByA(ctx, "Game Complete") - 50 * ctx.scaleX,
             static_cast<float>(ctx.screenHeight / 2));
}

Next RunScreen::finish(GameContext& ctx) {
  if (kind_ == Kind::Demonstration) {
    // Only a demonstration restores the warp frame and the main font on leaving.
    ctx.run.restartWarpFrame();
    ctx.gfx.setFont(ctx.fontMain);
  }
  return Next::leave();
}

}  // namespace zen
