#include "frontend/PauseMenu.h"

#include "frontend/MenuTree.h"
#include "platform/KeyCodes.h"

namespace zen {
namespace {

// The picture of the game is dropped however the pause menu is left.
struct GrabbedPicture {
  Graphics& gfx;
  ImageHandle image;
  ~GrabbedPicture() { gfx.freeImage(image); }
};

}  // namespace

int pauseMenu(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  MenuBook book(pauseMenuIds());
  book.pointer.sample(ctx);
  GrabbedPicture picture{g, g.grabScreen()};
  book.build(ctx);
  book.joystickCount = ctx.input.joystickCount();
  g.resetDrawState();
  book.setCurrent(MenuId::PauseMain);
  ctx.trace().sticky().set("screen", "pause");
  ctx.trace().event("pauseOpened");

  int frameCounter = 0;
  bool leave = false;
  auto result = [&](int r) {
    ctx.trace().sticky().set("screen", "game");
    ctx.trace().event("pauseClosed", JsonObject().set("result", r));
    return r;
  };
  for (;;) {
    if (ctx.input.keyHit(vk::Escape) > 0) leave = true;
    // Already paused: focus lost now must not pause the game again the moment it resumes.
    ctx.input.takePauseRequest();
    g.resetDrawState();
    // The grabbed image has its handle at the centre; this puts its corner at (0, 0).
    g.drawImage(picture.image, g.imageWidth(picture.image) / 2.0f, g.imageHeight(picture.image) / 2.0f);
    book.step(ctx, false);
    if (book.pauseResult >= 0) return result(book.pauseResult);
    g.resetDrawState();
    book.traceFrame(ctx);
    ctx.endFrame(true);
    g.clear();
    ++frameCounter;
    if (frameCounter % 10 == 0) {
      ctx.input.flushMouse();
      book.pointer.sample(ctx);
    }
    const Settings& s = ctx.settings;
    if (ctx.input.joyButtonDown(s.joyPort, s.joyPauseButton) && frameCounter > 50) {
      ctx.saveSettings();
      return result(0);
    }
    if (leave) return result(0);
  }
}

}  // namespace zen
