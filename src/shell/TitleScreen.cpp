/*
 * Runs the title screen: each frame it draws the starfield backdrop, the fountain and fan
 * decorations and the menus, and it starts games from there. step draws and presents a frame.
 * afterFrame, through afterWork, darkens the picture for trails and pushes a run: a demonstration
 * after 1000 idle frames, or an arcade or extend run when the menus ask for one. When a run
 * returns, afterWork tidies up according to after_ before the title draws again. The player game
 * and the demo game share one star stream, frame counter and warp, and the menu hooks connect the
 * menus to the display modes and the score tables.
 */
#include "shell/TitleScreen.h"

#include "backdrop/ColourSet.h"
#include "core/Geometry.h"
#include "core/ListWalk.h"
#include "frontend/ControlScreens.h"
#include "scores/ScoreService.h"

namespace zen {
namespace {

constexpr int kIdleFramesBeforeDemo = 1000;

}  // namespace

TitleScreen::TitleScreen(GameContext& ctx) : ctx_(ctx), menus_(mainMenuIds()) {
  playerGame_ = newGame::Create(ctx_, 1, 4);
  demoGame_ = newGame::Create(ctx_, 1, 4);
  // One star stream and one frame counter for the whole run: title, games and name entry.
  stream_ = playerGame_->stream;
  fps_ = playerGame_->fps;
  demoGame_->stream = stream_;
  demoGame_->fps = fps_;
  demoGame_->warp = playerGame_->warp;

  scores_.config = loadScoreServerConfig();
  scores_.queue = ScoreQueue(kScoreQueueFile);

  MenuHooks hooks;
  hooks.displayModeLabel = [this] { return displayModes_.selectedLabel(); };
  hooks.nextDisplayMode = [this] { return displayModes_.selectNext(); };
  // reopenDisplay runs this callback last, so the menus are laid out again with the new display
  // size and font.
  hooks.applyDisplay = [this](int depth) { displayModes_.apply(ctx_, depth, [this] { menus_.relayoutAll(ctx_); }); };
  hooks.fetchScores = [this](ScoreTable table, const std::string& heading) {
    requestScoreTable(scores_, std::string(scoreTableName(table)), heading);
  };
  hooks.drawScores = [this] { drawScoreTable(ctx_, scores_, scores_.scoreHeading); };
  // The hooks capture this, so the TitleScreen must stay at one address for as long as the menus
  // live.
  menus_ = MenuBook(mainMenuIds(), hooks);
  // The display list is ready before menus_.build runs, so any call to the label hook during that
  // build already names the current size.
  displayModes_.build(ctx_);
  menus_.build(ctx_);
  setUp();
}

void TitleScreen::setUp() {
  fountains_.clear();
  centre_.clear();
  sparks_.clear();
  fanOriginY_ = 50 * ctx_.scaleY;

  menus_.pointer.sample(ctx_);
  // Idle time counts from where the mouse is now, so only later movement resets it.
  idleX_ = ctx_.input.mouseX();
  idleY_ = ctx_.input.mouseY();
  menus_.setCurrent(MenuId::Main);
  menus_.startWave = 1;
  menus_.joystickCount = ctx_.input.joystickCount();

  // Also sends the scores left waiting by an earlier run.
  const ScoreTableInfo& arcade = scoreTableInfo(ScoreTable::Arcade);
  requestScoreTable(scores_, std::string(arcade.name), std::string(arcade.heading));

  stream_->restart(ctx_);
  const BackdropColour c = chooseBackdropColour(ctx_);
  starfield_ = makeBackdropStarfield(ctx_, static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
  // Each of the three rotation speeds is drawn from [-0.5, 0.5].
  for (float& s : spin_) s = ctx_.rng.realIn(-0.5, 0.5);
}

void TitleScreen::backdropFrame() {
  stream_->frame(ctx_);
  starfield_->rotate(spin_[0], spin_[1], spin_[2]);
  starfield_->draw(ctx_, ctx_.focalX, ctx_.focalY, ctx_.screenWidth, ctx_.screenHeight);
}

Next TitleScreen::step(GameContext&) {
  // This is set when the menu asked for a key. The KeyCaptureScreen has returned and resume has
  // stored the key, so this step completes that menu step with the key instead of drawing a new
  // frame.
  if (capturingKey_) {
    capturingKey_ = false;
    return afterMenuStep(menus_.finishStep(ctx_, capturedKey_));
  }
  // after_ is only something other than Trails while a run pushed from here is on the stack. So
  // here a run has just returned, and afterWork tidies up after it, possibly starting another,
  // before anything is drawn.
  if (after_ != After::Trails) {
    if (std::optional<Next> game = afterWork()) return std::move(*game);
    if (menus_.quitRequested) return Next::leave();
  }
  Graphics& g = ctx_.gfx;
  Input& in = ctx_.input;
  ctx_.trace().sticky().set("screen", "title");
  // Focus lost on the title screen must not pause the next game the moment it starts.
  in.takePauseRequest();
  // A table that has arrived is shown from this frame on.
  pollScores(scores_, ctx_.trace().active() ? &ctx_.trace() : nullptr);

  backdropFrame();
  g.resetDrawState();
  if (ctx_.settings.fpsCounterOn == 1) fps_->drawFrameRate(ctx_);
  g.setScale(1, 1);
  g.setAlpha(1);
  decorations();
  return afterMenuStep(menus_.step(ctx_, true));
}

Next TitleScreen::afterMenuStep(std::optional<int> keyBox) {
  if (keyBox) {
    capturingKey_ = true;
    return Next::push(std::make_unique<KeyCaptureScreen>());
  }
  ctx_.gfx.resetDrawState();
  menus_.traceFrame(ctx_);
  return Next::present(ctx_.turboMode == 0);
}

void TitleScreen::resume(GameContext&, int result) {
  if (capturingKey_) capturedKey_ = result;
}

Next TitleScreen::afterFrame(GameContext&) {
  if (std::optional<Next> game = afterWork()) return std::move(*game);
  return menus_.quitRequested ? Next::leave() : Next::stay();
}

// Each frame, the last picture is covered with black at 20% alpha, so moving decorations leave
// fading trails. After n frames an old pixel keeps 0.8^n of its brightness, about 11% after 10
// frames.
void TitleScreen::trails() {
  Graphics& g = ctx_.gfx;
  // The picture is darkened, never cleared.
  g.setColour(0, 0, 0);
  g.setAlpha(0.2f);
  g.setBlend(kBlendAlpha);
  g.setRotation(0);
  g.setScale(1, 1);
  g.fillRect(0, 0, static_cast<float>(ctx_.screenWidth), static_cast<float>(ctx_.screenHeight));
  // The mouse is flushed every 10 frames. afterWork samples the pointer at count 5, halfway
  // between flushes.
  if (++frameCounter_ >= 10) {
    ctx_.input.flushMouse();
    frameCounter_ = 0;
  }
  g.resetDrawState();
}

std::optional<Next> TitleScreen::afterWork() {
  Input& in = ctx_.input;
  if (after_ == After::Trails) {
    trails();
    ++idleCounter_;
    // Idle frames keep counting on other menus. So after 1000 of them, the demo starts as soon as
    // the main menu is shown again.
    if (idleCounter_ >= kIdleFramesBeforeDemo && menus_.current() == MenuId::Main) {
      after_ = After::Demonstration;
      return Next::push(makeRun(RunScreen::Kind::Demonstration));
    }
  } else if (after_ == After::Demonstration) {
    idleCounter_ = 0;
    ctx_.trace().sticky().set("screen", "title");
  }
  // The <= tests rely on the declaration order of After. Each later block also covers the states
  // that come before it.
  if (after_ <= After::Demonstration) {
    if (in.mouseX() != idleX_) {
      idleX_ = in.mouseX();
      idleCounter_ = 0;
    }
    if (in.mouseY() != idleY_) {
      idleY_ = in.mouseY();
      idleCounter_ = 0;
    }
    // refresh_ is set after an arcade or extend run, and is acted on here on a later pass.
    if (refresh_) refreshAfterGame();
    if (menus_.arcadeRequested) {
      after_ = After::Arcade;
      return Next::push(makeRun(RunScreen::Kind::Arcade));
    }
  }
  if (after_ == After::Arcade) {
    // The request is cleared only when the run returns, so it stays set while the run is on the
    // stack.
    menus_.arcadeRequested = false;
    refresh_ = true;
  }
  if (after_ <= After::Arcade && menus_.extendRequested) {
    after_ = After::Extend;
    return Next::push(makeRun(RunScreen::Kind::Extend));
  }
  if (after_ == After::Extend) {
    menus_.extendRequested = false;
    refresh_ = true;
  }
  // Every path that does not push a run ends back in Trails.
  after_ = After::Trails;
  if (refresh_) ctx_.trace().sticky().set("screen", "title");
  if (frameCounter_ == 5) menus_.pointer.sample(ctx_);
  return std::nullopt;
}

std::unique_ptr<Screen> TitleScreen::makeRun(RunScreen::Kind kind) {
  // The demo always starts at wave 1, uses its own game and gets no backdrop callback. Player runs
  // use the chosen start wave and get backdropFrame as their callback.
  if (kind == RunScreen::Kind::Demonstration) return std::make_unique<RunScreen>(*demoGame_, kind, 1);
  return std::make_unique<RunScreen>(*playerGame_, kind, menus_.startWave, [this] { backdropFrame(); });
}

void TitleScreen::decorations() {
  GameContext& ctx = ctx_;
  Random& rng = ctx.rng;
  const float sx = ctx.scaleX, sy = ctx.scaleY;

  swingAngle_ += swingStep_;
  // swingAngle_ moves by swingStep_ each frame, and the step changes sign once the angle reaches
  // 60 or goes down to 10.
  if (swingAngle_ >= 60 || swingAngle_ <= 10) swingStep_ = -swingStep_;
  phase_ += 5;
  // 355 + 5 = 360 wraps to 0, so phase_ stays between 0 and 355.
  if (phase_ > 359) phase_ = 0;
  ++fountainCounter_;
  ++sparkCounter_;

  // Random values are drawn in argument order, one by one.
  auto spark = [&](float x, float y, Img image, float alphaHigh) {
    const float vx = rng.realIn(-1.5, 1.5);
    const float vy = rng.realIn(-10, 0);
    const float alpha = rng.realIn(0.5, alphaHigh);
    sparks_.push_back(particle2D::Create({.x = x,
                                          .y = y,
                                          .vx = vx,
                                          .vy = vy,
                                          .gravity = 0.1f,
                                          .alpha = alpha,
                                          .blend = kBlendAdditive,
                                          .image = image,
                                          .sizeX = 0.1f * sx,
                                          .sizeY = 0.1f * sy,
                                          .r = 200,
                                          .g = 0,
                                          .b = 100}));
  };

  // The counter reaches 2 on every second frame, so the fountains emit every other frame;
  // centreCounter_ works the same way for the fan.
  if (fountainCounter_ > 1) {
    fountainCounter_ = 0;
    // The origin sits between 5 and 35 pixels below the bottom edge and moves with cos(phase_).
    // The two x origins each sway 37.5 scaled pixels, half a cycle apart from each other.
    const float oy = static_cast<float>(ctx.screenHeight) + 15 * cosDeg(phase_) + 20;
    const float leftX = static_cast<float>(ctx.screenWidth / 4) + 37.5f * sx * sinDeg(phase_);
    const float rightX = static_cast<float>(3 * (ctx.screenWidth / 4)) + 37.5f * sx * sinDeg(phase_ - 180);
    // Angle 270 points toward negative y, so these streaks rise.
    for (float ox : {leftX, rightX})
      fountains_.push_back(bullet::Create({.originX = ox,
                                           .originY = oy,
                                           .angle = 270,
                                           .speed = 10,
                                           .image = Img::Blob,
                                           .alpha = phase_ / 100,
                                           .blend = kBlendAdditive,
                                           .r = 255,
                                           .g = 0,
                                           .b = 100,
                                           .sizeX = 1,
                                           .sizeY = 0.1f * sx,
                                           .distance = 3.5f * sy}));
    // The five sparks per emission come only from the right fountain's base.
    for (int i = 0; i < 5; ++i) spark(rightX, oy, Img::Blob, 1.0f);
  }

  // On every 40th frame, each rising streak also sheds two sparks at its current position.
  const bool throwSparks = sparkCounter_ >= 40;
  walkRemoving(fountains_, [&](bullet& b) {
    b.update();
    b.draw(ctx);
    if (throwSparks) {
      spark(b.x, b.y, b.image, 0.8f);
      spark(b.x, b.y, b.image, 0.8f);
    }
    // A streak is dropped once it is more than 50 pixels above the top.
    return b.y < -50;
  });
  if (throwSparks) sparkCounter_ = 0;

  walkRemoving(sparks_, [&](particle2D& p) {
    p.update();
    p.draw(ctx);
    // Alpha falls by 0.005 after each draw, so a spark starting at alpha 1 lasts about 200 frames
    // unless it drops below the screen first.
    p.alpha -= 0.005f;
    return p.y > static_cast<float>(ctx.screenHeight) || p.alpha < 0;
  });

  if (++centreCounter_ > 1) {
    centreCounter_ = 0;
    const float cx = static_cast<float>(ctx.screenWidth / 2);
    // The slow pink middle streak, and the two white clusters swinging either side of it.
    const bullet::Start streak{.originX = cx,
                               .originY = fanOriginY_,
                               .angle = 90,
                               .speed = 1,
                               .image = Img::Blob,
                               .alpha = 1,
                               .blend = kBlendAdditive,
                               .r = 200,
                               .g = 0,
                               .b = 100,
                               .sizeX = 1,
                               .sizeY = 0.1f * sx,
                               .distance = 1.5f * sy};
    bullet::Start cluster = streak;
    cluster.speed = 12;
    cluster.r = cluster.g = cluster.b = 255;
    cluster.cluster = 1;
    centre_.push_back(bullet::Create(streak));
    // Angle 90 points toward positive y. The two clusters leave at 90 ± swingAngle_, mirrored
    // about the slow streak.
    cluster.angle = 90 + swingAngle_;
    centre_.push_back(bullet::Create(cluster));
    cluster.angle = 90 - swingAngle_;
    centre_.push_back(bullet::Create(cluster));
  }
  walkRemoving(centre_, [&](bullet& b) {
    b.update();
    b.draw(ctx);
    // At 0.035 per frame, a streak starting at alpha 1 is dropped after 29 frames (1 − 29 × 0.035
    // < 0). A cluster moving 12 per frame therefore travels about 348 pixels.
    b.alpha -= 0.035f;
    return b.y < -50 || b.y > 750 || b.alpha < 0;
  });
}

// Restores the main font, the projection, and the menus' visibility and layout. When the settings
// want music, the title music is stopped and started again at volume 0.25.
void TitleScreen::refreshAfterGame() {
  refresh_ = false;
  ctx_.gfx.setFont(ctx_.fontMain);
  ctx_.computeProjection();
  menus_.revealAll(ctx_);
  menus_.relayoutAll(ctx_);
  if (ctx_.settings.playsMusic()) {
    ctx_.audio.stop(SoundChannel::Music);
    ctx_.playMusic(Snd::Music, 0.25f);
  }
  ctx_.gfx.resetDrawState();
}

}  // namespace zen
