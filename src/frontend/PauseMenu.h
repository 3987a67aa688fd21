#pragma once
#include "core/GameContext.h"

namespace zen {

// The in-game pause menu over the frozen picture of the game. Runs its own frames until the
// player leaves: 0 = back to the game, 1 = "Exit To Menu".
int pauseMenu(GameContext& ctx);

}  // namespace zen
