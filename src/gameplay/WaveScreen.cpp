/*
 * A wave is run as a state machine kept in stage_, so each call from the screen stack goes on
 * where the last one stopped. step begins a frame's work: it loads the wave, draws a play frame,
 * or leaves. afterFrame finishes that work: it counts warp-in and "Game Over" frames in frames_,
 * or takes deaths, suicides and the end of the wave in the order afterDeaths then afterSuicide.
 * The pause menu and name entries are asked for with Next::ask, and resume moves stage_ on when
 * their answer comes back. SoloWave drives one such screen on a stack of its own.
 */
#include "gameplay/WaveScreen.h"

#include <algorithm>

#include "core/GameContext.h"
#include "core/ScoreTables.h"
#include "gameplay/NewGame.h"

namespace zen {
namespace {

// warpFrame runs once in startWarpIn and once more for each frames_ value from 1 to 39 in
// afterFrame, so the warp-in shows 40 frames before afterWarpIn; "Game Over" likewise shows 150.
constexpr int kWarpInFrames = 40;
constexpr int kGameOverFrames = 150;

}  // namespace

WaveScreen::WaveScreen(newGame& game, int wave) : game_(game), wave_(wave) {}

std::unique_ptr<WaveScreen> WaveScreen::playing(newGame& game) {
  // game.wave is the wave that beginWave last loaded, and Stage::Play skips Start, so beginWave
  // and its fresh spawn are not run again.
  auto screen = std::make_unique<WaveScreen>(game, game.wave);
  screen->stage_ = Stage::Play;
  return screen;
}

Next WaveScreen::step(GameContext& ctx) {
  switch (stage_) {
    case Stage::Start:
      game_.beginWave(ctx, wave_);
      return startWarpIn(ctx, AfterWarp::WaveStart);
    case Stage::PauseLeft:
      game_.drawPlayFrame(ctx);
      stage_ = Stage::Play;
      // The warp-in and "Game Over" are paced whatever turbo mode says; play is not.
      return Next::present(ctx.turboMode == 0);
    case Stage::FrameDone:
      // FrameDone is only set by resume after the wave-50 name entry, which is asked for only once
      // waveOver is set.
      if (game_.current->waveOver) return finish(kWaveOver);
      stage_ = Stage::Play;
      return playFrame(ctx);
    case Stage::Ended:
      return finish(kGameEnded);
    case Stage::Play:
    default:
      return playFrame(ctx);
  }
}

Next WaveScreen::playFrame(GameContext& ctx) {
  // A true result means a pause was asked for; drawing is put off until resume has moved the stage
  // to PauseLeft.
  if (game_.beginPlayFrame(ctx)) {
    stage_ = Stage::Paused;
    return Next::ask(ScreenRequest::pause());
  }
  game_.drawPlayFrame(ctx);
  return Next::present(ctx.turboMode == 0);
}

void WaveScreen::resume(GameContext& ctx, int result) {
  if (stage_ == Stage::Paused) {
    game_.resumeFromPause(ctx, result);
    stage_ = Stage::PauseLeft;
  } else if (stage_ == Stage::Entry && entryAtWaveFifty_) {
    // highestWave is only ever raised, to 10 times the difficulty: difficulty 3 gives 30.
    ctx.settings.highestWave = std::max(ctx.settings.highestWave, 10 * ctx.run.difficulty());
    ctx.saveSettings();
    stage_ = Stage::FrameDone;
  } else if (stage_ == Stage::Entry) {
    // The name entry after "Game Over" was answered; the next step leaves with kGameEnded. The
    // entry's result itself is not read.
    stage_ = Stage::Ended;
  }
}

Next WaveScreen::afterFrame(GameContext& ctx) {
  switch (stage_) {
    case Stage::WarpIn:
      game_.afterWarpFrame(ctx);
      if (++frames_ < kWarpInFrames) {
        game_.warpFrame(ctx);
        return Next::present(true);
      }
      return afterWarpIn(ctx);
    case Stage::GameOver:
      // "Game Over" frames start from a cleared screen, while warp-in frames get afterWarpFrame's
      // dark overlay instead.
      ctx.gfx.clear();
      if (++frames_ < kGameOverFrames) {
        game_.gameOverFrame(ctx);
        return Next::present(true);
      }
      return afterGameOver(ctx);
    case Stage::Play:
    default: {
      if (game_.afterPlayPicture(ctx)) return finish(kGameEnded);
      if (game_.playerDead) {
        // Clearing the suicide flag on a death keeps afterDeaths from starting a second, suicide
        // respawn in the same frame.
        game_.current->suicideActive = 0;
        if (game_.deathStep(ctx)) {
          game_.respawnBegin(ctx, true);
          // After this warp-in, afterWarpIn calls respawnEnd and then afterDeaths, so the rest of
          // the frame that died still runs.
          return startWarpIn(ctx, AfterWarp::Death);
        }
      }
      return afterDeaths(ctx);
    }
  }
}

Next WaveScreen::startWarpIn(GameContext& ctx, AfterWarp then) {
  stage_ = Stage::WarpIn;
  afterWarp_ = then;
  frames_ = 0;
  game_.warpFrame(ctx);
  return Next::present(true);
}

Next WaveScreen::afterWarpIn(GameContext& ctx) {
  game_.endWarpIn(ctx);
  stage_ = Stage::Play;
  switch (afterWarp_) {
    case AfterWarp::WaveStart:
      game_.endWaveStart(ctx);
      game_.beginPlay(ctx);
      // Stay with stage Play: the first play frame comes from the next step.
      return Next::stay();
    case AfterWarp::Death:
      game_.respawnEnd(ctx, true);
      return afterDeaths(ctx);
    case AfterWarp::Suicide:
    default:
      game_.respawnEnd(ctx, false);
      return afterSuicide(ctx);
  }
}

// The rest of a play frame's work once a death has been dealt with: game over, the suicide.
Next WaveScreen::afterDeaths(GameContext& ctx) {
  // Game over only when lives drop below zero; zero lives still plays on.
  if (game_.lives < 0) return startGameOver(ctx);
  if (game_.current->suicideActive) {
    game_.playerDead = 0;
    if (game_.suicideStep(ctx)) {
      game_.respawnBegin(ctx, false);
      return startWarpIn(ctx, AfterWarp::Suicide);
    }
  }
  return afterSuicide(ctx);
}

// The end of the play frame: the end of wave 50 in Arcade mode enters the score; a finished wave leaves.
Next WaveScreen::afterSuicide(GameContext& ctx) {
  if (ctx.run.waveFrame() == 0) game_.playerDead = 0;
  // The Arcade name entry happens at the end of wave 50; afterwards resume records the highest
  // wave and the wave leaves as over.
  if (game_.wave == 50 && game_.current->waveOver && ctx.run.mode() == GameMode::Arcade) {
    stage_ = Stage::Entry;
    entryAtWaveFifty_ = true;
    return Next::ask(ScreenRequest::nameEntry(std::string(scoreTableName(ScoreTable::Arcade)), ctx.run.score()));
  }
  return game_.current->waveOver ? finish(kWaveOver) : Next::stay();
}

Next WaveScreen::startGameOver(GameContext& ctx) {
  game_.beginGameOver(ctx);
  stage_ = Stage::GameOver;
  frames_ = 0;
  game_.gameOverFrame(ctx);
  return Next::present(true);
}

Next WaveScreen::afterGameOver(GameContext& ctx) {
  std::optional<std::string> table = game_.gameOverTable(ctx);
  // With no table the game ends without a name entry.
  if (!table) return finish(kGameEnded);
  stage_ = Stage::Entry;
  entryAtWaveFifty_ = false;
  return Next::ask(ScreenRequest::nameEntry(*table, ctx.run.score()));
}

Next WaveScreen::finish(int result) { return Next::leave(result); }

SoloWave::SoloWave(GameContext& ctx, newGame& game, int wave, ScreenStack::Answer answer)
    : screens_(ctx, std::move(answer)) {
  // The loop steps the stack until the first Stay, which afterWarpIn gives once play has begun, or
  // until the stack is empty.
  screens_.push(std::make_unique<WaveScreen>(game, wave));
  // The first frame's work done is the last frame of the warp-in.
  while (!screens_.empty() && screens_.step() != Next::Kind::Stay) {
  }
}

SoloWave::SoloWave(GameContext& ctx, newGame& game, ScreenStack::Answer answer) : screens_(ctx, std::move(answer)) {
  // No warp-in runs here: the screen starts in Play on the wave the game already holds.
  screens_.push(WaveScreen::playing(game));
}

// While the stack's frame reports true the wave goes on and -1 is returned; after that, the value
// the WaveScreen left with.
int SoloWave::frame() { return screens_.frame() ? -1 : screens_.lastResult(); }

}  // namespace zen
