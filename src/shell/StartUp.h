#pragma once
// How every program of the game starts (the game, the gameplay driver, the benchmarks): the
// display and its projection and scale, the fonts, the logo, then the images and sounds and the
// title music. The game shows "Loading..." between the two halves; the others run both at once.
#include <string>

#include "core/GameContext.h"

namespace zen {

struct StartUpOptions {
  std::string dataDir;
  // A window of this size; 0 x 0: the settings' display, or a 1024 x 768 window when that cannot
  // be opened (the settings keep what the player chose).
  int width = 0, height = 0;
  bool logo = true;        // the driver draws no loading screen and loads none
  bool titleMusic = true;  // started when the settings want music
};

// The display with its projection and scale, the fonts and the logo: what the first frame
// needs. False when a window of the given size cannot be opened.
bool startDisplay(GameContext& ctx, const StartUpOptions& options);
// The images and sounds, then the title music.
void loadAssets(GameContext& ctx, const StartUpOptions& options);
// Both halves.
bool startUp(GameContext& ctx, const StartUpOptions& options);

}  // namespace zen
