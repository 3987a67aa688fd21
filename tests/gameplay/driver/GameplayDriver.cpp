// Starts a game straight away, without the title screen, for end-to-end checks of the game
// itself. Takes the game's own options plus:
//   --wave N        start wave (default 1)
//   --difficulty D  1 Normal, 2 Hard, 3 Insane (default 1)
//   --scheme S      control scheme 0, 1 or 2 (default 1, keyboard only)
//   --extend        an Extend run instead of an Arcade run
//   --demo          a demonstration game
//   --size WxH      display size (default 1024x768), always in a window
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "gameplay/NewGame.h"
#include "gameplay/Runs.h"
#include "platform/Files.h"
#include "shell/StartUp.h"
#include "shell/BackendChoice.h"
#include "shell/CommandLine.h"

using namespace zen;

namespace {

// Runs the game, then ends one more frame after tracing that the run has ended.
class DriverScreen : public Screen {
 public:
  explicit DriverScreen(std::unique_ptr<Screen> run) : run_(std::move(run)) {}
  Next step(GameContext& ctx) override {
    if (run_) return Next::push(std::move(run_));
    ctx.trace().event("runEnded");
    return Next::present(true);
  }
  Next afterFrame(GameContext&) override { return Next::leave(); }

 private:
  std::unique_ptr<Screen> run_;
};

// No pause menu here; a name entry is only traced.
std::unique_ptr<Screen> answer(GameContext&, const ScreenRequest& request) {
  if (request.kind == ScreenRequest::Kind::Pause)
    return std::make_unique<ImmediateScreen>([](GameContext&) { return 0; });
  return std::make_unique<ImmediateScreen>([request](GameContext& ctx) {
    JsonObject d;
    d.set("table", request.table).set("score", request.score);
    ctx.trace().event("nameEntry", d);
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  int wave = 1, difficulty = 1, scheme = 1, width = 1024, height = 768;
  bool extend = false, demo = false;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--wave" && hasValue)
      wave = std::atoi(argv[++i]);
    else if (a == "--difficulty" && hasValue)
      difficulty = std::atoi(argv[++i]);
    else if (a == "--scheme" && hasValue)
      scheme = std::atoi(argv[++i]);
    else if (a == "--size" && hasValue)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (a == "--extend")
      extend = true;
    else if (a == "--demo")
      demo = true;
    else
      rest.push_back(a);
  }
  std::string error;
  auto cl = parseCommandLine(rest, &error);
  if (!cl) {
    std::fprintf(stderr, "gameplay_driver: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<Backend> backend = makeBackend(*cl);
  if (!backend) backend = makeHeadlessBackend();
  Input input;
  FramePump pump(*backend, input);
  if (!pump.configure(cl->automation, &error)) {
    std::fprintf(stderr, "gameplay_driver: %s\n", error.c_str());
    return 2;
  }
  GameContext ctx(*backend, input, pump);
  ctx.rng.seed(cl->seed ? *cl->seed : 1);
  ctx.settings.controlScheme = scheme;
  ctx.chosenDifficulty = difficulty;  // as the menus would
  StartUpOptions startUp;
  startUp.dataDir = executableDir();
  startUp.width = width;
  startUp.height = height;
  startUp.logo = false;
  startUp.titleMusic = false;
  if (!zen::startUp(ctx, startUp)) return 1;
  auto game = newGame::Create(ctx, 1, 4);
  const RunScreen::Kind kind = demo     ? RunScreen::Kind::Demonstration
                               : extend ? RunScreen::Kind::Extend
                                        : RunScreen::Kind::Arcade;
  {
    ScreenStack screens(ctx, answer);
    screens.push(std::make_unique<DriverScreen>(
        std::make_unique<RunScreen>(*game, kind, wave, [&] { game->stream->frame(ctx); })));
    screens.run();
  }
  pump.finish();
  return 0;
}
