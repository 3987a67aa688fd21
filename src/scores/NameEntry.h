#pragma once
// The name entry after a game and the submission of the score to the world table.
#include <string>
#include <string_view>

#include "scores/ScoreTable.h"

namespace zen {

struct GameContext;
class RadialStream;

// Whether a typed character may enter a name: printable Latin-1, never a control byte (a held
// Backspace or Return also reaches the typed-character queue).
inline bool isNameCharacter(int code) { return (code >= 32 && code < 127) || (code >= 160 && code < 256); }

// What the name-entry screen does with one character code: one byte, its code modulo 256.
inline char nameByte(int code) { return static_cast<char>(static_cast<unsigned>(code) & 0xFFu); }

// Runs the name-entry screen until Return, then hands the submission to the background requests
// and returns at once. `stream` is the run's radial star stream (may be null: then the specks are
// not drawn).
void nameEntry(GameContext& ctx, OnlineScores& scores, RadialStream* stream, const std::string& tableName, int score);

}  // namespace zen
