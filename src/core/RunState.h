#pragma once
// What a running game changes as it plays: the score and the frame clocks. The game moves it on
// through these operations; everyone else (HUD, enemies, name entry) only reads it.
// One object serves both sessions: a demonstration adds its points to the last real game's
// score and runs on the same clocks.

namespace zen {

class RunState {
 public:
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
  int score_ = 0;
  int waveFrame_ = 0;
  int warpFrame_ = 0;
};

}  // namespace zen
