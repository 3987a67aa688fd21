/*
 * Builds the program's screens and answers the requests made by screens pushed above the title.
 * The loading screen draws one frame, then in afterFrame loads the images and sounds and pushes
 * the title. When the title leaves, resume marks it, and the loading screen's next step leaves as
 * well. title() keeps a plain pointer to the title, so later name-entry requests can reach its
 * scores and star stream.
 */
#include "shell/ProgramScreens.h"

#include "core/GameContext.h"
#include "frontend/PauseMenu.h"
#include "scores/NameEntry.h"
#include "shell/TitleScreen.h"

namespace zen {
namespace {

// One frame of the logo over "Loading...", then the rest of the start-up and the title goes on
// top; when the title leaves, so does this screen.
class LoadingScreen : public Screen {
 public:
  LoadingScreen(ProgramScreens& screens, StartUpOptions startUp) : screens_(screens), startUp_(std::move(startUp)) {}

  Next step(GameContext& ctx) override {
    if (titleLeft_) return Next::leave();
    draw(ctx);
    return Next::present(true);
  }
  Next afterFrame(GameContext& ctx) override {
    // draw leaves the colour red and the scale set, so the state is reset before loading.
    ctx.gfx.resetDrawState();
    loadAssets(ctx, startUp_);
    return Next::push(screens_.title());
  }
  void resume(GameContext&, int) override { titleLeft_ = true; }

 private:
  static void draw(GameContext& ctx);
  ProgramScreens& screens_;
  StartUpOptions startUp_;
  bool titleLeft_ = false;
};

void LoadingScreen::draw(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  ctx.trace().sticky().set("screen", "loading");
  g.resetDrawState();
  g.fillRect(0, 0, static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight));
  g.setBlend(kBlendAlpha);
  g.setScale(ctx.scaleX, ctx.scaleY);
  ctx.drawImage(Img::Logo, static_cast<float>(ctx.screenWidth / 2), static_cast<float>(ctx.screenHeight / 2));
  // A shadow goes first: black at 40% alpha, 5 scaled pixels right and down. The red text is then
  // drawn at full alpha on top.
  g.setAlpha(0.4f);
  g.setColour(0, 0, 0);
  g.drawText("Loading...", 15 * ctx.scaleX, 445 * ctx.scaleY);
  g.setAlpha(1.0f);
  g.setColour(255, 0, 0);
  g.drawText("Loading...", 10 * ctx.scaleX, 440 * ctx.scaleY);
}

}  // namespace

std::unique_ptr<Screen> ProgramScreens::loading(const StartUpOptions& startUp) {
  return std::make_unique<LoadingScreen>(*this, startUp);
}

std::unique_ptr<TitleScreen> ProgramScreens::title() {
  auto title = std::make_unique<TitleScreen>(ctx_);
  title_ = title.get();
  return title;
}

std::unique_ptr<Screen> ProgramScreens::answer(const ScreenRequest& request) {
  switch (request.kind) {
    case ScreenRequest::Kind::Pause:
      return std::make_unique<PauseMenuScreen>(ctx_);
    case ScreenRequest::Kind::NameEntry:
    // Every kind other than Pause gets a name entry screen, not only NameEntry. This dereferences
    // title_, so title() must have been called before any request.
    default:
      return std::make_unique<NameEntryScreen>(ctx_, title_->onlineScores(), &title_->stream(), request.table,
                                               request.score);
  }
}

}  // namespace zen
