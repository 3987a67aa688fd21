#pragma once
// One wave of a game as a screen: its warp-in, the play frames, the respawns' warp-ins and
// "Game Over". It leaves with 0 when the wave is over and 1 when the game has ended (lost, left
// through the pause menu, or the demonstration over); the play's state is kept until endPlay.
// The pause menu and the name entry are asked for, never known: the shell answers with its
// screens. Where a frame's work stopped for one of them (or for a warp-in) it goes on from there.
#include "core/ScreenStack.h"

namespace zen {

class newGame;

// What a wave screen leaves with.
inline constexpr int kWaveOver = 0;
inline constexpr int kGameEnded = 1;

class WaveScreen : public Screen {
 public:
  // Wave n of game from its warp-in.
  WaveScreen(newGame& game, int wave);
  // A wave whose play has already begun (beginPlay), from its next frame.
  static std::unique_ptr<WaveScreen> playing(newGame& game);

  Next step(GameContext& ctx) override;
  Next afterFrame(GameContext& ctx) override;
  void resume(GameContext& ctx, int result) override;

 private:
  enum class Stage {
    Start,      // the wave is loaded and its warp-in begins
    WarpIn,     // the warp-in's frames
    Play,       // the play frames
    Paused,     // the pause menu is up
    PauseLeft,  // back from it: the rest of the frame that opened it
    GameOver,   // the "Game Over" frames
    Entry,      // the score is being entered
    FrameDone,  // the frame's work after the name entry at the end of wave 50 is done
    Ended,      // the game's name entry is done
  };
  // What comes after a warp-in: the first play frame, or the rest of the frame that respawned.
  enum class AfterWarp { WaveStart, Death, Suicide };

  Next playFrame(GameContext& ctx);
  Next startWarpIn(GameContext& ctx, AfterWarp then);
  Next afterWarpIn(GameContext& ctx);
  Next afterDeaths(GameContext& ctx);
  Next afterSuicide(GameContext& ctx);
  Next startGameOver(GameContext& ctx);
  Next afterGameOver(GameContext& ctx);
  Next finish(int result);

  newGame& game_;
  int wave_;
  Stage stage_ = Stage::Start;
  AfterWarp afterWarp_ = AfterWarp::WaveStart;
  int frames_ = 0;                 // of the warp-in or of "Game Over"
  bool entryAtWaveFifty_ = false;  // the name entry asked for is the one at the end of wave 50
};

// One wave played on a screen stack of its own, frame by frame as the game counts them: for
// benchmarks and tests (the program plays its waves inside a run).
class SoloWave {
 public:
  // Runs the wave's warp-in; its play has begun when this returns.
  SoloWave(GameContext& ctx, newGame& game, int wave, ScreenStack::Answer answer = nullptr);
  // The wave whose play has begun, from its next frame.
  SoloWave(GameContext& ctx, newGame& game, ScreenStack::Answer answer = nullptr);

  // One play frame, with the warp-in of a respawn or "Game Over" that follows it: -1, or how the
  // wave ended (0 over, 1 the game ended).
  int frame();

 private:
  ScreenStack screens_;
};

}  // namespace zen
