#include "shell/TitleScreen.h"

namespace zen {

TitleScreen::TitleScreen(GameContext& ctx) : ctx_(ctx) { ctx_.trace().sticky().set("screen", "title"); }

void TitleScreen::run() {
  while (!quit_) frame();
}

void TitleScreen::frame() {
  Graphics& g = ctx_.gfx;
  g.resetDrawState();
  ctx_.endGameFrame();
  // Trails: the picture is darkened, never cleared.
  g.setColour(0, 0, 0);
  g.setAlpha(0.2f);
  g.fillRect(0, 0, static_cast<float>(ctx_.screenWidth), static_cast<float>(ctx_.screenHeight));
  g.resetDrawState();
  if (++frameCounter_ >= 10) {
    ctx_.input.flushMouse();
    frameCounter_ = 0;
  }
}

}  // namespace zen
