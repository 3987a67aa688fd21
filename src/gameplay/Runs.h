#pragma once
// The games the title screen starts. Each takes over the frame loop until it ends.
#include <functional>

#include "core/GameContext.h"

namespace zen {

class newGame;

// One frame of the title's backdrop (radial star stream, then the title star field), used by
// the "Game Complete" screen.
using BackdropFrame = std::function<void()>;

// Arcade: waves from startWave to 50; "Game Complete" after wave 50 (also when it was lost).
void runArcade(GameContext& ctx, newGame& game, int startWave, const BackdropFrame& backdrop);
// Extend: the remaining waves at Normal, then 1-50 at Hard and at Insane; difficulty is 1 afterwards.
void runExtend(GameContext& ctx, newGame& game, int startWave, const BackdropFrame& backdrop);
// The unattended demonstration game on demoGame, at a wave drawn from its table.
void runDemonstration(GameContext& ctx, newGame& demoGame);
void showGameComplete(GameContext& ctx, const BackdropFrame& backdrop);

}  // namespace zen
