/*
 * Picks a backdrop colour from a fixed table of nine triples, each equally likely, through the
 * game's shared random generator.
 */
#include "backdrop/ColourSet.h"

#include <array>

#include "core/GameContext.h"

namespace zen {
namespace {

constexpr std::array<BackdropColour, 9> kColourSets = {{
    {255, 100, 255},
    {100, 0, 255},
    {255, 0, 100},
    {0, 125, 255},
    {250, 55, 150},
    {255, 0, 105},
    {128, 0, 55},
    {250, 0, 0},
    {0, 200, 100},
}};

}  // namespace

// Both ends are included, so every index from 0 through 8 can come up.
BackdropColour chooseBackdropColour(GameContext& ctx) { return kColourSets[ctx.rng.intIn(0, 8)]; }

}  // namespace zen
