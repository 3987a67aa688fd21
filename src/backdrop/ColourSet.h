#pragma once

namespace zen {

struct GameContext;

// Picks one of the nine backdrop colour sets at random into ctx.backdropColour.
void chooseBackdropColour(GameContext& ctx);

}  // namespace zen
