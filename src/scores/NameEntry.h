#pragma once
// The name entry after a game and the submission of the score to the world table.
#include <memory>
#include <string>
#include <string_view>

#include "core/Screen.h"

#include "scores/ScoreTable.h"

namespace zen {

struct GameContext;
class RadialStream;
class starfield3D;

// Whether a typed character may enter a name: printable Latin-1, never a control byte (a held
// Backspace or Return also reaches the typed-character queue).
inline bool isNameCharacter(int code) { return (code >= 32 && code < 127) || (code >= 160 && code < 256); }

// What the name-entry screen does with one character code: one byte, its code modulo 256.
inline char nameByte(int code) { return static_cast<char>(static_cast<unsigned>(code) & 0xFFu); }

// The name-entry screen: frames until Return, then the submission goes to the background
// requests and the screen leaves at once. `stream` is the run's radial star stream (may be null:
// then the specks are not drawn).
class NameEntryScreen : public Screen {
 public:
  NameEntryScreen(GameContext& ctx, OnlineScores& scores, RadialStream* stream, std::string tableName, int score);

  Next step(GameContext& ctx) override;
  Next afterFrame(GameContext& ctx) override;

 private:
  OnlineScores& scores_;
  RadialStream* stream_;
  std::string tableName_;
  int score_;
  std::shared_ptr<starfield3D> field_;
  float spinX_ = 0, spinY_ = 0, spinZ_ = 0;
  std::string name_;
  int lastChar_ = 0;
  bool accept_ = true;
  bool done_ = false;  // Return was hit
};

}  // namespace zen
