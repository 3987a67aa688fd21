#pragma once
#include <array>

namespace zen {

struct GameContext;

using BackdropColour = std::array<float, 3>;

// One of the nine backdrop colour sets, drawn at random for a new star field.
BackdropColour chooseBackdropColour(GameContext& ctx);

}  // namespace zen
