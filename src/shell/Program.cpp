/*
 * Runs the program from the command line to its exit code. It parses the options, makes a backend,
 * configures the frame pump, builds the game context, loads the settings and opens the display. It
 * then runs the screen stack from the loading screen until the stack ends. It returns 2 for a bad
 * option or automation setup, 1 when no backend starts, and 0 otherwise.
 */
#include "shell/Program.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "platform/Files.h"
#include "shell/AssetLoader.h"
#include "shell/StartUp.h"
#include "shell/BackendChoice.h"
#include "shell/CommandLine.h"
#include "shell/SettingsFile.h"
#include "shell/ProgramScreens.h"

namespace zen {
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

  // A given seed makes the run repeatable. Otherwise the backend's clock is mixed with a value
  // from std::random_device.
  ctx.rng.seed(cl->seed ? *cl->seed : backend->millis() ^ static_cast<uint64_t>(std::random_device{}()));
  ctx.settings = loadSettings(startDir);
  // startDir is captured by value and ctx by reference. ctx outlives every screen that calls this
  // function.
  ctx.saveSettings = [&ctx, startDir] {
    saveSettings(startDir, ctx.settings);
    ctx.trace().event("settingsSaved");
  };

  StartUpOptions startUp;
  startUp.dataDir = dataDirOfThisProgram();
  // Width and height stay 0 here, so the settings' display is opened, and that path always returns
  // true.
  startDisplay(ctx, startUp);
  {
    // Until the last screen leaves ("End") or the window is closed (the settings are written).
    ProgramScreens programScreens(ctx);
    ScreenStack screens(ctx, programScreens.answerer());
    screens.push(programScreens.loading(startUp));
    screens.run();
  }
  pump.finish();
  return 0;
}

}  // namespace zen
