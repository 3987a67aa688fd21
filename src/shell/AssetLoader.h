#pragma once
#include <string>

#include "core/GameContext.h"

namespace zen {

// fontMain at Int(20 x scaleY) pixels (made current; loaded once per size) and fontSmall at 15 pixels.
void loadMainFont(GameContext& ctx);
void loadFonts(GameContext& ctx);
void loadLogo(GameContext& ctx, const std::string& dataDir);
// Every other image, then every sound, in table order. Missing files load as nothing.
void loadImagesAndSounds(GameContext& ctx, const std::string& dataDir);

}  // namespace zen
