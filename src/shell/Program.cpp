#include "shell/Program.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "platform/Files.h"
#include "shell/AssetLoader.h"
#include "shell/BackendChoice.h"
#include "shell/CommandLine.h"
#include "shell/SettingsFile.h"
#include "shell/ProgramScreens.h"

namespace zen {
namespace {

constexpr const char* kWindowTitle = "Zentara - By Orvane";

bool plausibleDisplaySize(int w, int h) { return w >= 320 && h >= 200 && w <= 16384 && h <= 16384; }

// Opens the display at the settings size; a size that cannot be opened falls back to
// 1024 x 768 in a window for this run (the settings keep what the player chose).
void openDisplay(GameContext& ctx) {
  ctx.gfx.setTitle(kWindowTitle);
  const Settings& s = ctx.settings;
  if (plausibleDisplaySize(s.screenWidth, s.screenHeight) &&
      ctx.gfx.openDisplay(s.screenWidth, s.screenHeight, s.screenDepth)) {
    ctx.screenWidth = s.screenWidth;
    ctx.screenHeight = s.screenHeight;
  } else {
    ctx.screenWidth = 1024;
    ctx.screenHeight = 768;
    ctx.gfx.openDisplay(ctx.screenWidth, ctx.screenHeight, 0);
  }
  ctx.gfx.setTitle(kWindowTitle);
}

}  // namespace

int runProgram(int argc, char** argv) {
  std::string error;
  auto cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!cl) {
    std::fprintf(stderr, "zentara: %s\n%s", error.c_str(), commandLineHelp());
    return 2;
  }
  if (cl->help) {
    std::fputs(commandLineHelp(), stdout);
    return 0;
  }
  std::unique_ptr<Backend> backend = makeBackend(*cl);
  if (!backend) {
    std::fprintf(stderr, "zentara: cannot start the display (no video device?)\n");
    return 1;
  }
  Input input;
  FramePump pump(*backend, input);
  if (!pump.configure(cl->automation, &error)) {
    std::fprintf(stderr, "zentara: %s\n", error.c_str());
    return 2;
  }
  GameContext ctx(*backend, input, pump);
  const std::string startDir = std::filesystem::current_path().string();
  const std::string dataDir = dataDirOfThisProgram();

  ctx.rng.seed(cl->seed ? *cl->seed : backend->millis() ^ static_cast<uint64_t>(std::random_device{}()));
  ctx.settings = loadSettings(startDir);
  ctx.saveSettings = [&ctx, startDir] {
    saveSettings(startDir, ctx.settings);
    ctx.trace().event("settingsSaved");
  };

  ctx.screenWidth = ctx.settings.screenWidth;
  ctx.screenHeight = ctx.settings.screenHeight;
  ctx.computeProjection();
  openDisplay(ctx);
  ctx.computeProjection();
  ctx.computeScale();
  loadFonts(ctx);
  loadLogo(ctx, dataDir);
  {
    // Until the last screen leaves ("End") or the window is closed (the settings are written).
    ProgramScreens programScreens(ctx);
    ScreenStack screens(ctx, programScreens.answerer());
    screens.push(programScreens.loading(dataDir));
    screens.run();
  }
  pump.finish();
  return 0;
}

}  // namespace zen
