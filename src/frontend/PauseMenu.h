#pragma once
// The in-game pause menu over the frozen picture of the game, as a screen. It leaves with 0
// (back to the game) or 1 ("Exit To Menu"); its key page puts the key capture on top.
#include "core/GameContext.h"
#include "core/Screen.h"
#include "frontend/MenuTree.h"

namespace zen {

class PauseMenuScreen : public Screen {
 public:
  // Grabs the game's picture and builds the pages with the game's font.
  explicit PauseMenuScreen(GameContext& ctx);
  // The picture is dropped however the menu is left.
  ~PauseMenuScreen() override;

  Next step(GameContext& ctx) override;
  Next afterFrame(GameContext& ctx) override;
  void resume(GameContext& ctx, int key) override;

 private:
  Next afterMenuStep(GameContext& ctx, std::optional<int> keyBox);
  Next leave(GameContext& ctx, int result);

  Graphics& gfx_;
  MenuBook book_;
  ImageHandle picture_;
  int frameCounter_ = 0;
  bool leaving_ = false;    // Escape was hit this frame
  bool capturing_ = false;  // the key capture is on top
  int key_ = 0;             // the key it left with
};

}  // namespace zen
