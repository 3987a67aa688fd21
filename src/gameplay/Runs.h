#pragma once
// The games the title screen starts, each a screen: Arcade, Extend and the demonstration. A run
// puts its waves on the stack one after another (WaveScreen) and shows "Game Complete" itself.
#include <functional>

#include "core/GameContext.h"
#include "core/Screen.h"

namespace zen {

class newGame;

// One frame of the title's backdrop (radial star stream, then the title star field), used by
// the "Game Complete" screen.
using BackdropFrame = std::function<void()>;

class RunScreen : public Screen {
 public:
  enum class Kind {
    Arcade,         // waves from the start wave to 50; "Game Complete" after wave 50 (also when it was lost)
    Extend,         // the remaining waves at Normal, then 1-50 at Hard and at Insane
    Demonstration,  // the unattended game at a wave drawn from its table
  };
  // startWave is not used by a demonstration.
  RunScreen(newGame& game, Kind kind, int startWave, BackdropFrame backdrop = {});

  Next step(GameContext& ctx) override;
  Next afterFrame(GameContext& ctx) override;
  void resume(GameContext& ctx, int result) override;

 private:
  enum class Stage { Begin, NextWave, InWave, Complete, Entry, Done };
  void begin(GameContext& ctx);
  void waveEnded(GameContext& ctx, int result);
  void drawGameComplete(GameContext& ctx);
  Next finish(GameContext& ctx);

  newGame& game_;
  Kind kind_;
  int wave_;
  int count_;       // Extend: waves played, counted from the start wave
  int result_ = 0;  // how the last wave ended: kWaveOver or kGameEnded
  BackdropFrame backdrop_;
  Stage stage_ = Stage::Begin;
  int completeFrames_ = 0;
};

}  // namespace zen
