#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "frontend/ControlScreens.h"
#include "frontend/MenuTree.h"
#include "frontend/PauseMenu.h"
#include "MenuFixture.h"

namespace zen {
namespace {

using test::MenuFixture;

// Where entry k of a pause page sits: the pages are built with the font current during a game.
std::pair<int, int> pauseEntry(MenuFixture& f, MenuId page, int k) {
  MenuBook book(pauseMenuIds());
  book.build(f.ctx);
  const stringMenu& m = book.menu(page);
  return {static_cast<int>(m.items[k - 1]->getX()) + 2, static_cast<int>(m.items[k - 1]->getY()) + 2};
}

struct PauseFixture : MenuFixture {
  PauseFixture() { gfx().setFont(ctx.fontSmall); }
  // Script line that points at and clicks entry k of a page at the given frame.
  std::string clickLine(MenuId page, int k, int frame) {
    auto [x, y] = pauseEntry(*this, page, k);
    return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " click 1\n";
  }
  // The pause menu as the game opens it, until it leaves; what it left with.
  int runPause() {
    show(std::make_unique<PauseMenuScreen>(ctx));
    screens.run();
    return screens.lastResult();
  }
};

TEST(PauseMenu, EscapeLeavesAtOnceWithoutWritingTheSettings) {
  PauseFixture f;
  f.script("3 key 27\n");
  EXPECT_EQ(f.runPause(), 0);
  EXPECT_EQ(f.saves, 0);
  EXPECT_EQ(f.pump.frameNumber(), 4);
}

TEST(PauseMenu, FocusLostWhilePausedDoesNotPauseTheResumedGame) {
  PauseFixture f;
  f.input.requestPause();  // pending while the menu runs (the window lost its focus)
  f.script("3 key 27\n");
  f.runPause();
  EXPECT_FALSE(f.input.takePauseRequest());
}

TEST(PauseMenu, ExitToMenuWritesTheSettingsStopsTheMusicAndEndsTheGame) {
  PauseFixture f;
  f.audio().play(0, f.ctx.sounds[static_cast<int>(Snd::Music)]);
  f.script(f.clickLine(MenuId::PauseMain, 6, 2));
  EXPECT_EQ(f.runPause(), 1);
  EXPECT_EQ(f.saves, 1);
  EXPECT_FALSE(f.audio().channel(0).playing);
}

TEST(PauseMenu, PagesLeadToEachOtherAndBackToGameWrites) {
  PauseFixture f;
  std::string s = f.clickLine(MenuId::PauseMain, 3, 2);  // Controls
  s += f.clickLine(MenuId::PauseControls, 5, 5);         // AutoFire
  s += f.clickLine(MenuId::PauseControls, 6, 8);         // Back (writes)
  s += f.clickLine(MenuId::PauseMain, 1, 11);            // Music: label only
  s += f.clickLine(MenuId::PauseMain, 5, 14);            // Back To Game (writes)
  f.script(s);
  f.audio().play(0, f.ctx.sounds[static_cast<int>(Snd::Music)]);
  EXPECT_EQ(f.runPause(), 0);
  EXPECT_EQ(f.ctx.settings.autoFire, 0);
  EXPECT_EQ(f.ctx.settings.musicOn, 0);
  EXPECT_TRUE(f.audio().channel(0).playing);  // the game owns the music while paused
  EXPECT_EQ(f.saves, 2);
}

TEST(PauseMenu, AutoFireLabelIsSpeltDifferentlyAfterAClick) {
  MenuFixture f;
  MenuBook book(pauseMenuIds());
  book.build(f.ctx);
  book.setCurrent(MenuId::PauseControls);
  stringMenu& m = book.menu(MenuId::PauseControls);
  EXPECT_EQ(m.getItemText(5), "AutoFire ON");
  f.clickAt(m.items[4]->getX() + 1, m.items[4]->getY() + 1);
  book.step(f.ctx, false);
  EXPECT_EQ(m.getItemText(5), "Autofire OFF");
  f.clickAt(m.items[4]->getX() + 1, m.items[4]->getY() + 1);
  book.step(f.ctx, false);
  EXPECT_EQ(m.getItemText(5), "Autofire ON");
}

TEST(PauseMenu, JoystickPauseButtonClosesOnlyAfterFiftyFrames) {
  PauseFixture f;
  f.script("0 button 0 6 1\n");  // held from the moment the menu opens
  EXPECT_EQ(f.runPause(), 0);
  EXPECT_EQ(f.pump.frameNumber(), 51);
  EXPECT_EQ(f.saves, 1);
}

TEST(PauseMenu, DrawsTheFrozenGamePictureUnderThePage) {
  PauseFixture f;
  f.script("1 key 27\n");
  f.runPause();
  const auto& frame = f.gfx().lastFrame();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame[0].kind, DrawRecord::Kind::Image);
  EXPECT_EQ(f.gfx().imageName(frame[0].image), "<screen>");
  EXPECT_FLOAT_EQ(frame[0].x - frame[0].w / 2, 0);
  EXPECT_FLOAT_EQ(frame[0].y - frame[0].h / 2, 0);
  EXPECT_EQ(f.gfx().imageWidth(frame[0].image), 0);  // freed on leaving
  const bool titleShown =
      std::any_of(frame.begin(), frame.end(), [](const DrawRecord& r) { return r.text == "Zentara"; });
  EXPECT_TRUE(titleShown);
}

// Placement around the display centre of the 1024 x 768 fixture.
float px(float a) { return 512 + a * 1.6f; }
float py(float b) { return 384 + b * 1.6f; }

// The key capture a click on a box puts on top, run until it leaves; its key goes to the box.
void captureKey(MenuFixture& f, int box) {
  f.show(std::make_unique<KeyCaptureScreen>());
  f.screens.run();
  assignKey(f.ctx, box, f.screens.lastResult());
}

TEST(KeyScreen, ClickingABoxWaitsForAKeyAndTheLowestCodeWins) {
  struct Case {
    float a, b;
    const char* script;
    int Settings::*setting;
    int expected;
  };
  const Case cases[] = {
      {-12.5f, -100, "3 key 70\n", &Settings::keyUp, 70},
      {-37.5f, -75, "2 key 80\n2 key 72\n", &Settings::keyLeft, 72},
      {12.5f + 64, 0 + 24, "2 key 27\n", &Settings::keySuicide, 27},  // far corner of the wide box
      {12.5f, 40, "5 key 13\n", &Settings::keyLockFire, 13},
  };
  for (const Case& c : cases) {
    MenuFixture f;
    f.script(c.script);
    f.input.pressKey(65);  // pending before the click: discarded
    f.clickAt(px(c.a), py(c.b));
    const std::optional<int> box = keyConfigScreen(f.ctx);
    ASSERT_TRUE(box) << c.script;
    captureKey(f, *box);
    EXPECT_EQ(f.ctx.settings.*c.setting, c.expected) << c.script;
    EXPECT_EQ(f.saves, 0);
  }
}

TEST(KeyScreen, TheCloseButtonStillWorksWhileWaitingForAKey) {
  PauseFixture f;
  // The pause menu's key page, a click on the "down" box, then the close button.
  std::string s = f.clickLine(MenuId::PauseMain, 3, 2);
  s += f.clickLine(MenuId::PauseControls, 2, 5);
  s += "8 mouse " + std::to_string(static_cast<int>(px(-12.5f)) + 1) + " " +
       std::to_string(static_cast<int>(py(-50)) + 1) + "\n9 click 1\n12 close\n";
  f.script(s);
  f.show(std::make_unique<PauseMenuScreen>(f.ctx));
  while (f.pump.frameNumber() < 11) f.screens.frame();
  EXPECT_EQ(f.screens.depth(), 2u);  // waiting for the key
  EXPECT_FALSE(f.screens.frame());  // the close button empties the stack
  EXPECT_TRUE(f.screens.empty());
  EXPECT_EQ(f.pump.frameNumber(), 12);
  EXPECT_EQ(f.saves, 1);
  EXPECT_EQ(f.ctx.settings.keyDown, 83);
}

TEST(KeyScreen, ShowsTheKeyNamesInTheirBoxesAndLightsTheBoxUnderThePointer) {
  MenuFixture f;
  f.ctx.settings.keyLockFire = 27;  // no name: nothing shown
  f.pointAt(px(12.5f) + 1, py(0) + 1);
  keyConfigScreen(f.ctx);
  const auto& drawn = f.gfx().currentFrame();
  auto textAt = [&](const std::string& text) {
    for (const DrawRecord& r : drawn)
      if (r.kind == DrawRecord::Kind::Text && r.text == text) return std::make_pair(r.x, r.y);
    return std::make_pair(-1.0f, -1.0f);
  };
  EXPECT_EQ(textAt("W"), std::make_pair(px(-7.5f), py(-98)));
  EXPECT_EQ(textAt("C"), std::make_pair(px(17.5f), py(2)));
  EXPECT_EQ(textAt("Movement Keys"), std::make_pair(px(-70), py(-120)));
  EXPECT_EQ(textAt("Suicide Key:").second, py(0));
  int green = 0, red = 0;
  for (const DrawRecord& r : drawn) {
    if (r.kind != DrawRecord::Kind::Rect) continue;
    if (r.state.g == 255 && r.state.r == 0) {
      ++green;
      EXPECT_FLOAT_EQ(r.x, px(13.5f));
      EXPECT_FLOAT_EQ(r.w, 63 * 1.6f);
    }
    if (r.state.r == 255 && r.state.g == 0) ++red;
  }
  EXPECT_EQ(green, 1);
  EXPECT_EQ(red, 6);
}

// The labels keep their places when the font leaves room, and are moved left rather than run
// into their boxes when it does not.
TEST(KeyScreen, LabelsEndBeforeTheirBoxes) {
  struct Case {
    int fontPixels;
    bool fits;
  };
  for (const Case c : {Case{16, true}, Case{64, false}}) {
    SCOPED_TRACE(c.fontPixels);
    MenuFixture f(1024, 768, c.fontPixels);
    keyConfigScreen(f.ctx);
    const std::array<std::tuple<std::string, float, float, float>, 2> labels{
        {{"Suicide Key:", -55, 0, 12.5f}, {"Lock Fire Button:", -90, 40, 12.5f}}};
    for (const auto& [text, a, b, boxA] : labels) {
      const DrawRecord* r = nullptr;
      for (const DrawRecord& d : f.gfx().currentFrame())
        if (d.kind == DrawRecord::Kind::Text && d.text == text) r = &d;
      ASSERT_NE(r, nullptr) << text;
      EXPECT_EQ(r->y, py(b));
      const float right = r->x + r->w * r->state.scaleX;
      EXPECT_LE(right, px(boxA - 5) + 0.01f) << text;
      if (c.fits)
        EXPECT_EQ(r->x, px(a)) << text;
      else
        EXPECT_FLOAT_EQ(right, px(boxA - 5)) << text;
    }
  }
}

bool drewText(MenuFixture& f, const std::string& text) {
  const auto& d = f.gfx().currentFrame();
  return std::any_of(d.begin(), d.end(), [&](const DrawRecord& r) { return r.text == text; });
}

TEST(JoystickScreen, WithoutJoysticksOnlyTheMessageShows) {
  MenuFixture f;
  joystickConfigScreen(f.ctx, 0);
  const auto& d = f.gfx().currentFrame();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].text, "No joysticks found.");
  EXPECT_FLOAT_EQ(d[0].x, 512 - (19 * 19) / 2);
  EXPECT_FLOAT_EQ(d[0].y, 384);
}

TEST(JoystickScreen, AxisLabelsCycleOnClickAndShowTheChangeNextFrame) {
  MenuFixture f;
  f.input.setJoystickCount(1);
  f.ctx.settings.joyFireYAxis = "stick";  // not one of the six: never changes
  auto clickLabel = [&](float a, float b) {
    f.gfx().clear();
    f.clickAt(px(a) + 1, py(b) + 1);
    joystickConfigScreen(f.ctx, 1);
  };
  const char* order[] = {"joyY", "joyZ", "joyR", "joyU", "joyV", "joyX"};
  for (const char* name : order) {
    clickLabel(-45, -100);
    EXPECT_EQ(f.ctx.settings.joyMoveXAxis, name);
  }
  EXPECT_TRUE(drewText(f, "joyV"));  // the label drawn this frame still shows the old name
  clickLabel(100, -75);
  EXPECT_EQ(f.ctx.settings.joyFireYAxis, "stick");
  f.ctx.settings.joyDualAnalog = 0;  // digital: no aiming labels to click
  clickLabel(100, -100);
  EXPECT_EQ(f.ctx.settings.joyFireXAxis, "joyZ");
}

TEST(JoystickScreen, HeldButtonsAreCapturedWhileThePointerRestsOnABox) {
  MenuFixture f;
  f.input.setJoystickCount(2);
  f.ctx.settings.joyPort = 1;
  f.input.setJoyButton(1, 3, true);
  f.input.setJoyButton(1, 7, true);
  f.input.setJoyButton(0, 12, true);  // another port: ignored
  f.pointAt(px(50) + 2, py(-30) + 2);
  joystickConfigScreen(f.ctx, 2);
  EXPECT_EQ(f.ctx.settings.joyPauseButton, 7);
  EXPECT_EQ(f.ctx.settings.joySuicideButton, 5);

  f.ctx.settings.joyDualAnalog = 0;
  f.pointAt(px(80) + 15 * 1.6f, py(-85));  // right firing box, far edge
  joystickConfigScreen(f.ctx, 2);
  EXPECT_EQ(f.ctx.settings.joyFireRightButton, 7);
  EXPECT_EQ(f.ctx.settings.joyFireUpButton, 1);
}

TEST(JoystickScreen, PreviewDotFollowsTheStickDividedByTheModifier) {
  MenuFixture f;
  f.input.setJoystickCount(1);
  f.input.setJoyAxis(0, 0, 1.0f);   // joyX, movement horizontal
  f.input.setJoyAxis(0, 3, -0.5f);  // joyR, aiming vertical
  joystickConfigScreen(f.ctx, 1);
  std::vector<DrawRecord> dots;
  for (const DrawRecord& r : f.gfx().currentFrame())
    if (r.kind == DrawRecord::Kind::Oval) dots.push_back(r);
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_FLOAT_EQ(dots[0].x, px(-78 + 25));
  EXPECT_FLOAT_EQ(dots[0].y, py(-78));
  EXPECT_FLOAT_EQ(dots[0].w, 8);
  EXPECT_FLOAT_EQ(dots[1].x, px(72));
  EXPECT_FLOAT_EQ(dots[1].y, py(-78 - 12.5f));
  EXPECT_TRUE(drewText(f, "Movement"));
  EXPECT_TRUE(drewText(f, "Shooting"));
}

}  // namespace
}  // namespace zen
