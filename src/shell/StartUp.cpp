/*
 * Opens the game's display and loads what it needs, in two steps. startDisplay opens a fixed-size
 * window or the settings' display, then sets up projection, scale, fonts and, if asked, the logo.
 * loadAssets loads the images and sounds and may start the title music. startUp runs both steps in
 * that order and stops if the display cannot be opened.
 */
#include "shell/StartUp.h"

#include "shell/AssetLoader.h"

namespace zen {
namespace {

constexpr const char* kWindowTitle = "Zentara - By Orvane";

// Example: settings asking for 200 x 150 or 20000 x 1080 are never tried; a 1024 x 768 window
// opens instead.
bool plausibleDisplaySize(int w, int h) { return w >= 320 && h >= 200 && w <= 16384 && h <= 16384; }

// The settings' display, titled; a size that cannot be opened falls back to a window.
void openSettingsDisplay(GameContext& ctx) {
  ctx.gfx.setTitle(kWindowTitle);
  const Settings& s = ctx.settings;
  if (plausibleDisplaySize(s.screenWidth, s.screenHeight) &&
      ctx.gfx.openDisplay(s.screenWidth, s.screenHeight, s.screenDepth)) {
    ctx.screenWidth = s.screenWidth;
    ctx.screenHeight = s.screenHeight;
  } else {
    ctx.screenWidth = 1024;
    ctx.screenHeight = 768;
    // The fallback's result is not checked, and the settings are not changed.
    ctx.gfx.openDisplay(ctx.screenWidth, ctx.screenHeight, 0);
  }
  ctx.gfx.setTitle(kWindowTitle);
}

}  // namespace

bool startDisplay(GameContext& ctx, const StartUpOptions& options) {
  if (options.width > 0 && options.height > 0) {
    if (!ctx.gfx.openDisplay(options.width, options.height, 0)) return false;
    ctx.screenWidth = options.width;
    ctx.screenHeight = options.height;
  } else {
    openSettingsDisplay(ctx);
  }
  ctx.computeProjection();
  ctx.computeScale();
  loadFonts(ctx);
  if (options.logo) loadLogo(ctx, options.dataDir);
  return true;
}

void loadAssets(GameContext& ctx, const StartUpOptions& options) {
  loadImagesAndSounds(ctx, options.dataDir);
  if (options.titleMusic && ctx.settings.playsMusic()) ctx.playMusic(Snd::Music, 0.25f);
}

bool startUp(GameContext& ctx, const StartUpOptions& options) {
  if (!startDisplay(ctx, options)) return false;
  loadAssets(ctx, options);
  return true;
}

}  // namespace zen
