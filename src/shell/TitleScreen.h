#pragma once
#include "core/GameContext.h"

namespace zen {

// The title screen and the top-level loop: runs until "End" or the close button.
class TitleScreen {
 public:
  explicit TitleScreen(GameContext& ctx);
  void run();

 private:
  void frame();
  GameContext& ctx_;
  bool quit_ = false;
  int frameCounter_ = 0;
};

}  // namespace zen
