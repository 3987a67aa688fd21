#pragma once
// Text placed as the game has always placed it: every character taken to be as wide as "A"
// at the current scale, so equal-length lines start at the same x whatever their letters.
#include <string_view>

#include "core/GameContext.h"

namespace zen {

// The width every character is taken to have, in unscaled pixels of the current font.
inline float widthOfA(const GameContext& ctx) { return static_cast<float>(ctx.gfx.textWidth("A")); }

// The x at which `text` starts when centred on the screen, in whole pixels as the game rounds it.
inline float centredByA(const GameContext& ctx, std::string_view text) {
  const int a = ctx.gfx.textWidth("A");
  return static_cast<float>(ctx.screenWidth / 2 - (static_cast<int>(text.size()) * a) / 2);
}

}  // namespace zen
