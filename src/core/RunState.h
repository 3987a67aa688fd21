#pragma once
// What a running game changes as it plays: its mode and difficulty, the score and the frame
// clocks. The runs and the game move it on through these operations; everyone else (HUD,
// enemies, name entry) only reads it. One object serves both sessions: a demonstration adds its
// points to the last real game's score and runs on the same clocks.

namespace zen {

// The kind of the last real game; it names the score table a game over asks a name for.
// One value, so a run is never both.
enum class GameMode { None, Arcade, Extend };

class RunState {
 public:
  // A real game begins at the difficulty it was started at. A demonstration begins no game, so
  // it keeps the last real game's mode; it plays at the difficulty chosen in the menus.
  void begin(GameMode mode, int difficulty) {
    mode_ = mode;
    difficulty_ = difficulty;
  }
  void beginDemonstration(int difficulty) { difficulty_ = difficulty; }
  GameMode mode() const { return mode_; }

  // 1 Normal, 2 Hard, 3 Insane: the points, the enemies' numbers, speeds and hit points scale with it.
  int difficulty() const { return difficulty_; }
  // Extend: past wave 50 the waves begin again one step harder.
  void stepUpDifficulty() { ++difficulty_; }

  int score() const { return score_; }

  // A new game starts from no points.
  void resetScore() { score_ = 0; }
  void addPoints(int points) { score_ += points; }

  // Frames since the wave started or the ship came back; enemies time their moves by it.
  int waveFrame() const { return waveFrame_; }
  void restartWaveFrame() { waveFrame_ = 0; }
  void advanceWaveFrame() { ++waveFrame_; }

  // Frames since the warp burst was last restarted; it re-emits particles only early on.
  int warpFrame() const { return warpFrame_; }
  void restartWarpFrame() { warpFrame_ = 0; }
  void advanceWarpFrame() { ++warpFrame_; }

 private:
  GameMode mode_ = GameMode::None;
  int difficulty_ = 1;
  int score_ = 0;
  int waveFrame_ = 0;
  int warpFrame_ = 0;
};

}  // namespace zen
