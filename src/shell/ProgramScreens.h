#pragma once
// The one place that knows every screen: it makes the loading screen (which puts the title on
// top once everything is loaded) and answers what the screens above the title ask for, the
// pause menu and the name entry.
#include <memory>
#include <string>

#include "core/ScreenStack.h"
#include "shell/StartUp.h"

namespace zen {

class TitleScreen;

class ProgramScreens {
 public:
  explicit ProgramScreens(GameContext& ctx) : ctx_(ctx) {}

  // The program's first screen: one frame of "Loading...", then the title.
  std::unique_ptr<Screen> loading(const StartUpOptions& startUp);
  // The title screen; its scores and star stream serve the name entry.
  std::unique_ptr<TitleScreen> title();
  // The screen that answers a request.
  std::unique_ptr<Screen> answer(const ScreenRequest& request);
  ScreenStack::Answer answerer() {
    return [this](GameContext&, const ScreenRequest& request) { return answer(request); };
  }

 private:
  GameContext& ctx_;
  TitleScreen* title_ = nullptr;  // owned by the stack, below every screen that asks
};

}  // namespace zen
