/*
 * Builds the main menu book on a headless MenuFixture and drives it the way a player would: Tree
 * points the mouse just inside an item, clicks, and runs one book step. The tests check titles,
 * entries and unlock levels, which entry leads to which menu, and how cycling labels write into
 * the context's settings and play flags. Hooks stand in for display changes and score tables, and
 * a separate pause book is used for the control scheme. The book reads the settings while it
 * builds, so each test sets highestWave before making its Tree.
 */
#include <gtest/gtest.h>

#include "frontend/MenuLabels.h"
#include "frontend/MenuTree.h"
#include "MenuFixture.h"

namespace zen {
namespace {

using test::MenuFixture;

// The main menus built on a headless display, clicked through the generic menu step.
struct Tree {
  // build() lays out every menu from the context at once, so hidden rows and label texts reflect
  // the settings as they are at construction.
  explicit Tree(MenuFixture& f, MenuHooks hooks = {}) : f(f), book(mainMenuIds(), std::move(hooks)) {
    book.build(f.ctx);
  }
  // Points at entry k of the current menu, clicks, and runs one menu step.
  void click(int k) {
    // k is the 1-based item position; the point one pixel right of and below the item's corner
    // falls inside its hover rectangle.
    stringMenu& m = book.menu(book.current());
    f.clickAt(m.items[k - 1]->getX() + 1, m.items[k - 1]->getY() + 1);
    book.step(f.ctx, true);
  }
  std::string label(MenuId id, int k) { return book.menu(id).getItemText(k); }

  MenuFixture& f;
  MenuBook book;
};

TEST(MenuTree, EveryMenuHasItsTitleEntriesAndUnlockLevels) {
  MenuFixture f;
  f.ctx.settings.highestWave = 0;
  Tree t(f);
  EXPECT_EQ(t.book.current(), MenuId::Main);
  const stringMenu& main = t.book.menu(MenuId::Main);
  EXPECT_EQ(main.titleLine->getText(), "Zentara");
  ASSERT_EQ(main.itemCount, 4);
  EXPECT_EQ(main.getItemText(4), "End");
  EXPECT_EQ(t.book.menu(MenuId::Scores).titleLine->getText(), "Hi-Scores");

  const stringMenu& mode = t.book.menu(MenuId::Mode);
  EXPECT_FALSE(mode.items[0]->isHidden());
  // With highestWave 0 the second and fourth mode entries stay hidden, while the first is open.
  EXPECT_TRUE(mode.items[1]->isHidden());
  EXPECT_TRUE(mode.items[3]->isHidden());
  EXPECT_EQ(mode.getItemText(5), "Back");
  const stringMenu& waves = t.book.menu(MenuId::Wave);
  ASSERT_EQ(waves.itemCount, 10);
  EXPECT_EQ(waves.getItemText(9), "Wave 45");
  // Unlock level 9 belongs to the ninth entry, labelled Wave 45.
  EXPECT_EQ(waves.unlockLevels[8], 9);
  EXPECT_EQ(t.book.menu(MenuId::Keys).itemCount, 8);
  EXPECT_TRUE(t.book.menu(MenuId::Keys).items[6]->isHidden());
  EXPECT_EQ(t.book.menu(MenuId::Joystick).getItemText(7), "Joystick Threshold: 2.00000000");
  EXPECT_EQ(t.book.menu(MenuId::Joystick).getItemText(8), "Joystick Modifier: 1");
  EXPECT_EQ(t.book.menu(MenuId::Joystick).getItemText(9), "Joystick Port: 0");

  // Shifts: 100 reference pixels by scaleX, the keys menu 50 by scaleY, the wave menu none.
  const float itemY = (10 + 32) * 0.75f * 1.6f + 40 * 1.6f;
  // Worked numbers: itemY is 42 * 0.75 * 1.6 + 64 = 114.4, so the main items sit at 274.4 after
  // the 160-pixel shift and the keys items at 194.4 after 80.
  EXPECT_NEAR(main.items[0]->getY(), itemY + 160, 1e-3);
  EXPECT_NEAR(t.book.menu(MenuId::Keys).items[0]->getY(), itemY + 80, 1e-3);
  EXPECT_NEAR(waves.items[0]->getY(), itemY, 1e-3);
}

TEST(MenuTree, ClicksFollowTheMenuTreeAndEndRequestsTheQuit) {
  MenuFixture f;
  Tree t(f);
  t.click(1);
  EXPECT_EQ(t.book.current(), MenuId::Mode);
  t.click(5);
  EXPECT_EQ(t.book.current(), MenuId::Main);
  t.click(3);
  EXPECT_EQ(t.book.current(), MenuId::Setup);
  t.click(5);  // Back writes the settings
  EXPECT_EQ(t.book.current(), MenuId::Main);
  EXPECT_EQ(f.saves, 1);
  // End only raises the quit flag; it writes no settings.
  EXPECT_FALSE(t.book.quitRequested);
  t.click(4);
  EXPECT_TRUE(t.book.quitRequested);
  EXPECT_EQ(f.saves, 1);
}

TEST(MenuTree, AClickBesideTheItemsStaysPendingAndHiddenRowsIgnoreClicks) {
  MenuFixture f;
  f.ctx.settings.highestWave = 0;
  Tree t(f);
  t.book.setCurrent(MenuId::Mode);
  stringMenu& mode = t.book.menu(MenuId::Mode);
  f.clickAt(mode.items[1]->getX() + 1, mode.items[1]->getY() + 1);  // the hidden "Extend" row
  t.book.step(f.ctx, true);
  // The click landed on a hidden row, so the menu stays where it was and the press is still
  // counted, left for whoever reads it next.
  EXPECT_EQ(t.book.current(), MenuId::Mode);
  EXPECT_EQ(f.input.mouseHit(1), 1);
}

TEST(MenuTree, TurboLabelChangesInAllFourModeMenus) {
  MenuFixture f;
  f.ctx.settings.highestWave = 30;
  Tree t(f);
  const std::pair<MenuId, int> turbo[] = {
      {MenuId::Arcade, 4}, {MenuId::Extend, 3}, {MenuId::Survival, 2}, {MenuId::Asteroid, 2}};
  // The four mode menus show one shared turbo flag; clicking its entry in any of them flips
  // ctx.turboMode and rewrites all four labels.
  for (auto [id, k] : turbo) EXPECT_EQ(t.label(id, k), "Turbo Mode OFF");
  for (auto [clicked, clickedPos] : turbo) {
    t.book.setCurrent(clicked);
    t.click(clickedPos);
    EXPECT_EQ(f.ctx.turboMode, 1);
    for (auto [id, k] : turbo) EXPECT_EQ(t.label(id, k), "Turbo Mode ON");
    t.click(clickedPos);
    EXPECT_EQ(f.ctx.turboMode, 0);
    for (auto [id, k] : turbo) EXPECT_EQ(t.label(id, k), "Turbo Mode OFF");
  }
}

TEST(MenuTree, DifficultyCyclesThroughItsLabels) {
  MenuFixture f;
  Tree t(f);
  t.book.setCurrent(MenuId::Arcade);
  // The cycle runs Normal 1, Hard 2, Insane 3 and back to Normal; the label starts at Normal, so
  // the first click shows Hard.
  const std::pair<const char*, int> expected[] = {
      {"Difficulty: Hard", 2}, {"Difficulty: Insane", 3}, {"Difficulty: Normal", 1}, {"Difficulty: Hard", 2}};
  for (auto [label, value] : expected) {
    t.click(3);
    EXPECT_EQ(t.label(MenuId::Arcade, 3), label);
    EXPECT_EQ(f.ctx.chosenDifficulty, value);
  }
  // An unknown label restarts the cycle at Normal.
  EXPECT_EQ(difficultyCycle().click("Difficulty: ???").label, "Difficulty: Normal");
  EXPECT_EQ(difficultyCycle().click("Difficulty: ???").value, 1);
}

TEST(MenuTree, ExtendPlayResetsDifficultyButNotTheArcadeLabel) {
  MenuFixture f;
  f.ctx.settings.highestWave = 10;
  Tree t(f);
  t.book.setCurrent(MenuId::Arcade);
  t.click(3);
  // One difficulty click on Arcade sets Hard, value 2.
  ASSERT_EQ(f.ctx.chosenDifficulty, 2);
  t.book.setCurrent(MenuId::Extend);
  t.click(1);
  EXPECT_TRUE(t.book.extendRequested);
  EXPECT_EQ(t.book.startWave, 1);
  // Starting Extend play at wave 1 puts chosenDifficulty back to 1 but leaves the Arcade label
  // reading Hard, so label and value disagree afterwards.
  EXPECT_EQ(f.ctx.chosenDifficulty, 1);
  EXPECT_EQ(t.label(MenuId::Arcade, 3), "Difficulty: Hard");
}

TEST(MenuTree, WaveMenuStartsTheModeItWasReachedFrom) {
  MenuFixture f;
  f.ctx.settings.highestWave = 30;
  Tree t(f);
  t.book.setCurrent(MenuId::Extend);
  t.click(2);  // Continue
  ASSERT_EQ(t.book.current(), MenuId::Wave);
  f.ctx.chosenDifficulty = 3;
  t.click(4);  // Wave 20
  EXPECT_TRUE(t.book.extendRequested);
  EXPECT_FALSE(t.book.arcadeRequested);
  EXPECT_EQ(t.book.startWave, 20);
  // Entered from Extend, a wave choice requests Extend rather than Arcade and resets the
  // difficulty to 1.
  EXPECT_EQ(f.ctx.chosenDifficulty, 1);
  t.book.extendRequested = false;
  t.click(10);  // Back leads to the menu that opened it
  EXPECT_EQ(t.book.current(), MenuId::Extend);

  t.book.setCurrent(MenuId::Arcade);
  t.click(2);
  f.ctx.chosenDifficulty = 3;
  t.click(6);  // Wave 30 at the Arcade difficulty
  EXPECT_TRUE(t.book.arcadeRequested);
  EXPECT_EQ(t.book.startWave, 30);
  // Entered from Arcade, the chosen difficulty 3 is kept.
  EXPECT_EQ(f.ctx.chosenDifficulty, 3);

  // A locked wave cannot be chosen.
  f.ctx.settings.highestWave = 0;
  // A new Tree is needed because unlocks are applied when the book is built; its wave entries are
  // hidden, and a click on the first does nothing.
  Tree locked(f);
  locked.book.setCurrent(MenuId::Wave);
  locked.book.arcadeRequested = false;
  locked.click(1);
  EXPECT_FALSE(locked.book.arcadeRequested);
}

TEST(MenuTree, MouseButtonRolesCycleAndTheOldHolderKeepsItsLabel) {
  MenuFixture f;  // default roles: 1 shoot, 2 suicide, 3 pause
  Tree t(f);
  t.book.setCurrent(MenuId::MouseButtons);
  EXPECT_EQ(t.label(MenuId::MouseButtons, 1), "Button 1: Shoot");
  EXPECT_EQ(t.label(MenuId::MouseButtons, 2), "Button 2: Suicide");
  EXPECT_EQ(t.label(MenuId::MouseButtons, 3), "Button 3: Pause");
  t.click(1);
  // Only the clicked row is relabelled: button 2 still reads Suicide though mouseSuicideButton is
  // now 1, and mouseShootButton also stays 1, so two roles share one button.
  EXPECT_EQ(t.label(MenuId::MouseButtons, 1), "Button 1: Suicide");
  EXPECT_EQ(t.label(MenuId::MouseButtons, 2), "Button 2: Suicide");
  EXPECT_EQ(f.ctx.settings.mouseSuicideButton, 1);
  EXPECT_EQ(f.ctx.settings.mouseShootButton, 1);
  t.click(1);
  EXPECT_EQ(t.label(MenuId::MouseButtons, 1), "Button 1: Pause");
  EXPECT_EQ(f.ctx.settings.mousePauseButton, 1);
  t.click(1);
  EXPECT_EQ(t.label(MenuId::MouseButtons, 1), "Button 1: Shoot");
  EXPECT_EQ(f.ctx.settings.mouseShootButton, 1);
  t.click(3);
  EXPECT_EQ(t.label(MenuId::MouseButtons, 3), "Button 3: Shoot");
  EXPECT_EQ(f.ctx.settings.mouseShootButton, 3);
  // Cycling roles does not save; leaving by entry 4 saves once and returns to the Controls menu.
  EXPECT_EQ(f.saves, 0);
  t.click(4);
  EXPECT_EQ(f.saves, 1);
  EXPECT_EQ(t.book.current(), MenuId::Controls);

  // A button with no role gets a label of its own; a click gives it the Shoot role.
  Settings s;
  s.mousePauseButton = 1;
  EXPECT_EQ(mouseButtonBuildLabel(3, s), "Button 3: None");
  EXPECT_EQ(cycleMouseRole(3, "Button 3: None").label, "Button 3: Shoot");
}

TEST(MenuTree, JoystickThresholdModifierAndPortCycles) {
  struct Case {
    float threshold;
    float nextThreshold;
    int modifier;
    int nextModifier;
    int port;
    int nextPort;
  };
  // Worked cases: the threshold steps by 1 from 0 to 5 and wraps, 4.5 wraps to 0 and -0.5 goes to
  // 0.5; the modifier runs 1, 180, 255, 1 and leaves other values as they are; the port counts up
  // to 5 and wraps, with 9 going to 0 and -3 to -2.
  const Case cases[] = {{0, 1, 1, 180, 0, 1},
                        {2, 3, 180, 255, 4, 5},
                        {5, 0, 255, 1, 5, 0},
                        {4.5f, 0, 7, 7, 9, 0},
                        {-0.5f, 0.5f, 0, 0, -3, -2}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(nextJoyThreshold(c.threshold), c.nextThreshold) << c.threshold;
    EXPECT_EQ(nextJoyModifier(c.modifier), c.nextModifier) << c.modifier;
    EXPECT_EQ(nextJoyPort(c.port), c.nextPort) << c.port;
  }

  MenuFixture f;
  Tree t(f);
  t.book.setCurrent(MenuId::Joystick);
  // The threshold starts at 2, so five clicks pass 3, 4 and 5, wrap to 0 and end on 1.
  const char* thresholds[] = {"Joystick Threshold: 3.00000000", "Joystick Threshold: 4.00000000",
                              "Joystick Threshold: 5.00000000", "Joystick Threshold: 0.00000000",
                              "Joystick Threshold: 1.00000000"};
  for (const char* label : thresholds) {
    t.click(7);
    EXPECT_EQ(t.label(MenuId::Joystick, 7), label);
  }
  EXPECT_FLOAT_EQ(f.ctx.settings.joyThreshold, 1);
  for (int expected : {180, 255, 1}) {
    t.click(8);
    EXPECT_EQ(f.ctx.settings.joyModifier, expected);
    EXPECT_EQ(t.label(MenuId::Joystick, 8), "Joystick Modifier: " + std::to_string(expected));
  }
  for (int expected : {1, 2, 3, 4, 5, 0}) {
    t.click(9);
    EXPECT_EQ(f.ctx.settings.joyPort, expected);
  }
  EXPECT_EQ(t.label(MenuId::Joystick, 9), "Joystick Port: 0");
  t.click(1);
  // The first type click gives Digital and clears joyDualAnalog; the second sets it again.
  EXPECT_EQ(t.label(MenuId::Joystick, 1), "Joystick Type: Digital");
  EXPECT_EQ(f.ctx.settings.joyDualAnalog, 0);
  t.click(1);
  EXPECT_EQ(f.ctx.settings.joyDualAnalog, 1);
}

TEST(MenuTree, ControlSchemeCyclesAndIsWrittenAtOnceOnlyOnTheMainMenu) {
  MenuFixture f;
  Tree t(f);
  t.book.setCurrent(MenuId::Controls);
  const std::pair<const char*, int> expected[] = {
      {"Keyboard only", 1}, {"Joystick/Gamepad", 2}, {"Keyboard and Mouse", 0}};
  int saves = 0;
  for (auto [label, scheme] : expected) {
    t.click(1);
    EXPECT_EQ(t.label(MenuId::Controls, 1), label);
    EXPECT_EQ(f.ctx.settings.controlScheme, scheme);
    // On the main book each scheme change is saved at once, one save per click.
    EXPECT_EQ(f.saves, ++saves);
  }

  MenuBook pause(pauseMenuIds());
  pause.build(f.ctx);
  pause.setCurrent(MenuId::PauseControls);
  stringMenu& m = pause.menu(MenuId::PauseControls);
  f.clickAt(m.items[0]->getX() + 1, m.items[0]->getY() + 1);
  // The pause book, stepped with false, changes the label but leaves the save count as it was.
  pause.step(f.ctx, false);
  EXPECT_EQ(m.getItemText(1), "Keyboard only");
  EXPECT_EQ(f.saves, saves);
}

TEST(MenuTree, SetupTogglesSwitchMusicAndSound) {
  MenuFixture f;
  Tree t(f);
  t.book.setCurrent(MenuId::Setup);
  ASSERT_EQ(t.label(MenuId::Setup, 1), "Music ON");
  t.click(1);
  EXPECT_EQ(t.label(MenuId::Setup, 1), "Music OFF");
  EXPECT_EQ(f.ctx.settings.musicOn, 0);
  // Turning music off stops channel 0; turning it on restarts it with the music sound at rate
  // 0.25.
  EXPECT_FALSE(f.audio().channel(0).playing);
  t.click(1);
  EXPECT_EQ(t.label(MenuId::Setup, 1), "Music ON");
  EXPECT_EQ(f.ctx.settings.musicOn, 1);
  EXPECT_TRUE(f.audio().channel(0).playing);
  EXPECT_FLOAT_EQ(f.audio().channel(0).rate, 0.25f);
  EXPECT_EQ(f.audio().soundPath(f.audio().channel(0).sound), "Sounds/music.ogg");
  t.click(2);
  EXPECT_EQ(t.label(MenuId::Setup, 2), "Sound OFF");
  EXPECT_EQ(f.ctx.settings.soundOn, 0);
  t.click(2);
  EXPECT_EQ(f.ctx.settings.soundOn, 1);
}

TEST(MenuTree, GraphicsTogglesAndDisplayModeHooks) {
  MenuFixture f;
  f.ctx.settings.screenDepth = 0;
  int applied = -1;
  std::vector<std::string> modes{"800*600", "1024*768"};
  size_t next = 1;
  MenuHooks hooks;
  hooks.displayModeLabel = [] { return std::string("1024*768"); };
  // next starts at 1 and advances modulo 2, so the first click yields index 0, 800*600.
  hooks.nextDisplayMode = [&] {
    next = (next + 1) % modes.size();
    return modes[next];
  };
  hooks.applyDisplay = [&](int depth) { applied = depth; };
  Tree t(f, hooks);
  t.book.setCurrent(MenuId::Graphics);
  EXPECT_EQ(t.label(MenuId::Graphics, 1), "1024*768");
  EXPECT_EQ(t.label(MenuId::Graphics, 2), "Windowed");
  t.click(1);
  EXPECT_EQ(t.label(MenuId::Graphics, 1), "800*600");
  t.click(2);
  EXPECT_EQ(t.label(MenuId::Graphics, 2), "Fullscreen");
  // With screenDepth 0 the row reads Windowed; the click shows Fullscreen and holds 32 as the
  // pending depth without touching the settings.
  EXPECT_EQ(t.book.pendingDepth, 32);
  t.click(3);
  EXPECT_EQ(t.label(MenuId::Graphics, 3), "Shrapnel ON");
  EXPECT_EQ(f.ctx.settings.shrapnelOn, 1);
  t.click(4);
  EXPECT_EQ(t.label(MenuId::Graphics, 4), "FPS Count ON");
  EXPECT_EQ(f.ctx.settings.fpsCounterOn, 1);
  EXPECT_EQ(f.ctx.settings.screenDepth, 0);  // only "Apply" changes the display settings
  t.click(5);
  // Apply hands the pending depth to the hook and stays on the Graphics menu.
  EXPECT_EQ(applied, 32);
  EXPECT_EQ(t.book.current(), MenuId::Graphics);
}

TEST(MenuTree, ScoresMenuFetchesTheChosenTableAndDrawsItEveryFrame) {
  MenuFixture f;
  f.ctx.settings.highestWave = 44;
  std::vector<std::pair<ScoreTable, std::string>> fetched;
  int drawn = 0;
  MenuHooks hooks;
  hooks.fetchScores = [&](ScoreTable table, const std::string& heading) { fetched.emplace_back(table, heading); };
  hooks.drawScores = [&] { ++drawn; };
  Tree t(f, hooks);
  t.book.setCurrent(MenuId::Scores);
  // Each of the four entries fetches its table with a heading, and every step taken on the Scores
  // menu calls drawScores once, giving four draws.
  for (int k = 1; k <= 4; ++k) t.click(k);
  ASSERT_EQ(fetched.size(), 4u);
  EXPECT_EQ(fetched[0], std::make_pair(ScoreTable::Arcade, std::string("Worlds Best Blasters")));
  EXPECT_EQ(fetched[1], std::make_pair(ScoreTable::Extend, std::string("Worlds Best Survivors")));
  EXPECT_EQ(fetched[2], std::make_pair(ScoreTable::Survival, std::string("Worlds Best Survivors")));
  EXPECT_EQ(fetched[3], std::make_pair(ScoreTable::Asteroid, std::string("Worlds Best Asteroid Blasters")));
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(t.book.current(), MenuId::Scores);
}

TEST(MenuTree, RefreshLaysOutAgainWithTheScaleYShiftAndRevealsUnlockedEntries) {
  MenuFixture f(1280, 720);  // not 4:3, so the build and refresh shifts differ
  f.ctx.settings.highestWave = 0;
  Tree t(f);
  const stringMenu& main = t.book.menu(MenuId::Main);
  const float built = main.items[0]->getY();
  t.book.relayoutAll(f.ctx);
  // The build shift was int(100 * 2.0) = 200 and the relayout shift is int(100 * 1.5) = 150, so
  // the first item ends 50 pixels higher.
  EXPECT_NEAR(main.items[0]->getY(), built - static_cast<int>(100 * 2.0f) + static_cast<int>(100 * 1.5f), 1e-3);
  EXPECT_TRUE(t.book.menu(MenuId::Wave).items[0]->isHidden());
  f.ctx.settings.highestWave = 1;  // the checkpoint stored on reaching wave 5
  t.book.revealAll(f.ctx);
  // revealAll only unhides entries whose level highestWave has reached; the second wave entry
  // stays hidden.
  EXPECT_FALSE(t.book.menu(MenuId::Wave).items[0]->isHidden());
  EXPECT_TRUE(t.book.menu(MenuId::Wave).items[1]->isHidden());
}

}  // namespace
}  // namespace zen
