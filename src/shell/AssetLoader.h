#pragma once
#include <string>

#include "core/GameContext.h"

namespace zen {

// The folder holding graphics/, Graphics/ and Sounds/: beside the program when any of them is
// there (the build tree, or a copy with art dropped over it), else the installed data folder
// `installedFromProgram` away from it when that holds them, else beside the program anyway.
std::string findDataDir(const std::string& programDir, const std::string& installedFromProgram);
// findDataDir for the running program and the layout it was built to be installed in.
std::string dataDirOfThisProgram();

// fontMain at Int(20 x scaleY) pixels (made current; loaded once per size) and fontSmall at 15 pixels.
void loadMainFont(GameContext& ctx);
void loadFonts(GameContext& ctx);
void loadLogo(GameContext& ctx, const std::string& dataDir);
// Every other image, then every sound, in table order. Missing files load as nothing.
void loadImagesAndSounds(GameContext& ctx, const std::string& dataDir);

}  // namespace zen
