/*
 * Runs the pause menu over a still picture of the game: each step redraws that picture and lets
 * the menu book take input, and each frame end counts frames, resamples the pointer and checks the
 * ways back to the game. A key page that needs a key pushes the key capture screen. The key it
 * returns comes in through resume and goes to the book on the next step. Every exit goes through
 * leave, which traces the result.
 */
#include "frontend/PauseMenu.h"

#include "frontend/ControlScreens.h"
#include "platform/KeyCodes.h"

namespace zen {

PauseMenuScreen::PauseMenuScreen(GameContext& ctx) : gfx_(ctx.gfx), book_(pauseMenuIds()) {
  // The pointer is sampled before anything is drawn, so its first reading is where the mouse
  // already is.
  book_.pointer.sample(ctx);
  picture_ = gfx_.grabScreen();
  book_.build(ctx);
  book_.joystickCount = ctx.input.joystickCount();
  gfx_.resetDrawState();
  book_.setCurrent(MenuId::PauseMain);
  ctx.trace().sticky().set("screen", "pause");
  ctx.trace().event("pauseOpened");
}

PauseMenuScreen::~PauseMenuScreen() { gfx_.freeImage(picture_); }

Next PauseMenuScreen::step(GameContext& ctx) {
  if (capturing_) {
    capturing_ = false;
    // The capture screen has just closed and resume stored its key; the book finishes the page
    // with that key instead of taking a normal step.
    return afterMenuStep(ctx, book_.finishStep(ctx, key_));
  }
  Graphics& g = ctx.gfx;
  if (ctx.input.keyHit(vk::Escape) > 0) leaving_ = true;
  // Already paused: focus lost now must not pause the game again the moment it resumes.
  ctx.input.takePauseRequest();
  g.resetDrawState();
  // The grabbed image has its handle at the centre; this puts its corner at (0, 0).
  g.drawImage(picture_, g.imageWidth(picture_) / 2.0f, g.imageHeight(picture_) / 2.0f);
  return afterMenuStep(ctx, book_.step(ctx, false));
}

Next PauseMenuScreen::afterMenuStep(GameContext& ctx, std::optional<int> keyBox) {
  if (keyBox) {
    capturing_ = true;
    return Next::push(std::make_unique<KeyCaptureScreen>());
  }
  if (book_.pauseResult >= 0) return leave(ctx, book_.pauseResult);
  ctx.gfx.resetDrawState();
  book_.traceFrame(ctx);
  return Next::present(true);
}

void PauseMenuScreen::resume(GameContext&, int key) { key_ = key; }

Next PauseMenuScreen::afterFrame(GameContext& ctx) {
  ctx.gfx.clear();
  ++frameCounter_;
  // The pointer is resampled only on every tenth frame, just after the mouse is flushed.
  if (frameCounter_ % 10 == 0) {
    ctx.input.flushMouse();
    book_.pointer.sample(ctx);
  }
  const Settings& s = ctx.settings;
  // The pause button counts only after 50 frames, so the press that opened the menu does not close
  // it at once.
  if (ctx.input.joyButtonDown(s.joyPort, s.joyPauseButton) && frameCounter_ > 50) {
    ctx.saveSettings();
    return leave(ctx, kBackToGame);
  }
  if (leaving_) return leave(ctx, kBackToGame);
  return Next::stay();
}

Next PauseMenuScreen::leave(GameContext& ctx, int result) {
  ctx.trace().sticky().set("screen", "game");
  ctx.trace().event("pauseClosed", JsonObject().set("result", result));
  return Next::leave(result);
}

}  // namespace zen
