// The order of the frame and the life of a wave: firing, freezing, death, respawn, suicide,
// game over, pause, the end-of-wave countdown and demo games.
#include <filesystem>
#include <fstream>

#include "SessionFixture.h"

namespace zen::test {
namespace {

// Key code passed to hitKey for Escape.
constexpr int kVkEscape = 27;

using FlowTest = SessionFixture;

// Frames 1 to 50 fire nothing, frame 51 fires, and frame 56 fires the second shot.
TEST_F(FlowTest, TheShipFiresOnTheFrameAfterFiftyAndThenEveryFifthFrame) {
  bareWave(5);
  frames(50);
  EXPECT_TRUE(w().playerShots.empty());
  frames(1);
  EXPECT_EQ(w().playerShots.size(), 1u);
  frames(4);
  EXPECT_EQ(w().playerShots.size(), 1u);
  frames(1);
  EXPECT_EQ(w().playerShots.size(), 2u);
}

TEST_F(FlowTest, AJoystickFiresOnlyWhileTheAimingStickIsPushed) {
  // Scheme 2 drives the ship from the joystick.
  ctx.settings.controlScheme = 2;
  input.setJoystickCount(1);
  bareWave(5);
  frames(60);
  EXPECT_TRUE(w().playerShots.empty());
  // Aiming axis at +1 gives bearing 90, the same rightward bearing enemy shots use.
  input.setJoyAxis(0, 2, 1);  // aim right
  frames(2);                  // read in one frame, fired in the next
  ASSERT_EQ(w().playerShots.size(), 1u);
  EXPECT_LT(angleGap(w().playerShots[0]->bearing, 90), 1e-3);
}

TEST_F(FlowTest, EnemiesStandStillWhileThePlayerIsDeadButShotsStillHitThem) {
  auto grunt = makeEnemy(1, 100, 100, 5);
  grunt->speed = 1;
  auto target = makeEnemy(1, 500, 400, 5);
  bareWave(5, {grunt, target});
  atWaveFrame(ctx.run, 60);
  game->playerDead = 1;
  // The respawn is pushed far away so the player stays dead for all ten frames.
  w().respawnFrame = 10000;
  auto shot = bullet2::Create(ctx, 50, 50, 1, Img::BaddieBullet, 90, 0, 1, 1);
  w().enemyShots.push_back(shot);
  const float x0 = grunt->x, y0 = grunt->y;
  shootAt(target->x, target->y);
  frames(10);
  EXPECT_EQ(grunt->x, x0);
  EXPECT_EQ(grunt->y, y0);
  // Hit points drop from 5 to 4: player shots still land while the ship is dead.
  EXPECT_EQ(target->hitPoints, 4);
  // Shot starts at x 51 and moves 1 per frame, so it must pass 59 after ten frames.
  EXPECT_GT(shot->x, 50 + 9);  // enemy shots keep moving

  game->playerDead = 0;
  frames(1);
  EXPECT_TRUE(grunt->x != x0 || grunt->y != y0);
}

TEST_F(FlowTest, DeathAndRespawnResetTheRunOfLuck) {
  bareWave(5);
  game->multiplier = 4;
  game->nextMultiplierIn = 300;
  game->tripleShots = 1;
  game->laserShots = 1;
  game->shotCount = 7;
  game->rescuedCount = 3;
  w().rescueCombo = 2;
  frames(1);
  // Ship is moved off the centre so the respawn can be seen putting it back at (320, 240).
  player().x += 50;  // away from the centre
  enemyShotOnPlayer();
  w().bonuses.push_back(bonus::Create(ctx, 10, 10, 1));
  frames(1);
  ASSERT_EQ(game->playerDead, 1);
  // Death in frame 2, respawn 150 frames later.
  EXPECT_EQ(w().respawnFrame, 2 + 150);
  EXPECT_EQ(channelsOf(Snd::Destroy11), std::vector<int>{4});
  EXPECT_EQ(w().enemyShots.size(), 1u);  // the shot flies on

  const int frameOfRespawn = framesUntil([&] { return game->playerDead == 0; });
  EXPECT_EQ(frameOfRespawn, 150);
  EXPECT_EQ(game->lives, 3);
  EXPECT_EQ(game->multiplier, 1);
  EXPECT_EQ(game->nextMultiplierIn, 100);
  EXPECT_EQ(game->tripleShots, 0);
  EXPECT_EQ(game->laserShots, 0);
  EXPECT_EQ(game->shotCount, 0);
  EXPECT_EQ(game->rescuedCount, 0);
  EXPECT_EQ(w().rescueCombo, 0);
  EXPECT_TRUE(w().enemyShots.empty());
  EXPECT_TRUE(w().bonuses.empty());
  EXPECT_TRUE(w().shrapnels.empty());
  EXPECT_FLOAT_EQ(player().x, 320);
  EXPECT_FLOAT_EQ(player().y, 240);
  EXPECT_EQ(ctx.run.waveFrame(), 0);
  // Wave frame restarts at 0, while the warp frame stands at 40 because the respawn has run its 40
  // warp frames.
  EXPECT_EQ(ctx.run.warpFrame(), 40);
  EXPECT_EQ(channelsOf(Snd::Warp), std::vector<int>{8});

  // A fresh start: no shot for fifty frames again.
  frames(50);
  EXPECT_TRUE(w().playerShots.empty());
}

TEST_F(FlowTest, SuicideCostsTwoLivesAndKeepsTheMultiplier) {
  bareWave(5);
  game->multiplier = 2;
  game->nextMultiplierIn = 123;
  game->tripleShots = 1;
  game->shotCount = 9;
  frames(3);
  // Key read in frame 4 starts the suicide, which ends 150 frames later at frame 154.
  hitKey(ctx.settings.keySuicide);
  frames(1);
  ASSERT_EQ(w().suicideActive, 1);
  EXPECT_EQ(w().suicideEndFrame, 4 + 150);
  ASSERT_NE(made("Suicide"), nullptr);
  EXPECT_FLOAT_EQ(made("Suicide")->x, 100);

  framesUntil([&] { return w().suicideActive == 0; });
  // Lives fall from 4 to 2, while the multiplier, its timer, triple shots and shot count are kept,
  // unlike after a death.
  EXPECT_EQ(game->lives, 2);
  EXPECT_EQ(game->multiplier, 2);
  EXPECT_EQ(game->nextMultiplierIn, 123);
  EXPECT_EQ(game->tripleShots, 1);
  EXPECT_EQ(game->shotCount, 9);
  EXPECT_EQ(game->playerDead, 0);
  ASSERT_NE(made("LIVES - 2"), nullptr);
  EXPECT_EQ(made("LIVES - 2")->frame, 4 + 50);
  EXPECT_FLOAT_EQ(made("LIVES - 2")->x, 130);
}

TEST_F(FlowTest, InvincibilityBlocksSuicideAndDeath) {
  bareWave(5);
  frames(1);
  w().invincible = 1;
  hitKey(ctx.settings.keySuicide);
  enemyShotOnPlayer();
  frames(2);
  EXPECT_EQ(w().suicideActive, 0);
  EXPECT_EQ(game->playerDead, 0);
}

TEST_F(FlowTest, MusicAndSoundPlayOnlyWhenTheirSwitchIsOne) {
  // A hand-edited settings file may hold any number: only 1 means on.
  for (int value : {1, 0, 2, -1}) {
    SCOPED_TRACE(value);
    // Both switches take the same value; start-up music, the wave's rave music and a sound must
    // all follow it.
    ctx.settings.musicOn = ctx.settings.soundOn = value;
    const int music = playsOf(Snd::Music), rave = playsOf(Snd::Rave), chink = playsOf(Snd::Chink);
    ctx.playMusic(Snd::Music, 0.25f);  // the title music at start-up
    game->reset(ctx);
    startWave(3);
    ctx.playSound(7, Snd::Chink);
    const int expected = value == 1 ? 1 : 0;
    EXPECT_EQ(playsOf(Snd::Music) - music, expected);
    EXPECT_EQ(playsOf(Snd::Rave) - rave, expected);
    EXPECT_EQ(game->raveMusicPlaying, expected);
    EXPECT_EQ(playsOf(Snd::Chink) - chink, expected);
  }
}

// A suicide asked for while one cannot start (dead, invincible, already blowing up, paused) is
// dropped, never kept for the moment the ship can act again.
class StaleSuicideTest : public SessionFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Scheme 0 takes the mouse button as well as the key; scheme 1 the key alone.
  void press() {
    // Mouse suicide button is pressed and released within one frame, a click rather than a hold.
    if (GetParam() == 0) {
      input.pressMouse(ctx.settings.mouseSuicideButton);
      input.releaseMouse(ctx.settings.mouseSuicideButton);
    } else {
      hitKey(ctx.settings.keySuicide);
    }
  }
  // The fixture is shared by every block, so each starts with 4 lives and a living ship on a new
  // wave.
  void freshWave() {
    ctx.settings.controlScheme = GetParam();
    game->lives = 4;
    game->playerDead = 0;
    bareWave(5);
    frames(1);
  }
  // A few frames of the ship able to act: no suicide may start in them.
  void expectNoSuicideWhenAble(int livesExpected) {
    frames(3);
    EXPECT_EQ(w().suicideActive, 0);
    EXPECT_EQ(game->lives, livesExpected);
  }
};

INSTANTIATE_TEST_SUITE_P(Schemes, StaleSuicideTest, ::testing::Values(0, 1));

TEST_P(StaleSuicideTest, PressesWhileUnableAreDropped) {
  {
    SCOPED_TRACE("dead");
    freshWave();
    enemyShotOnPlayer();
    frames(1);
    ASSERT_EQ(game->playerDead, 1);
    // Shots are cleared so the respawned ship is not hit again, keeping lives at 3.
    w().enemyShots.clear();
    press();
    frames(2);
    framesUntil([&] { return game->playerDead == 0; });
    expectNoSuicideWhenAble(3);
  }
  {
    SCOPED_TRACE("invincible");
    freshWave();
    w().invincible = 1;
    press();
    frames(2);
    w().invincible = 0;
    expectNoSuicideWhenAble(4);
  }
  {
    SCOPED_TRACE("already blowing up");
    freshWave();
    press();
    frames(1);
    ASSERT_EQ(w().suicideActive, 1);
    frames(5);
    // A second press while the first suicide runs must not queue another: lives end at 2, not 0.
    press();
    framesUntil([&] { return w().suicideActive == 0; });
    expectNoSuicideWhenAble(2);
  }
  {
    SCOPED_TRACE("warping back in");
    freshWave();
    enemyShotOnPlayer();
    frames(1);
    w().enemyShots.clear();
    // Stops one frame before the respawn, so the scripted key lands 10 frames into the next
    // frame's warp.
    framesUntil([&] { return ctx.run.waveFrame() == w().respawnFrame - 1; });
    // The next frame presents once, then runs the 40 warp frames of the respawn: press in those.
    const auto script = std::filesystem::temp_directory_path() / ("zentara-warp-" + std::to_string(::getpid()));
    std::ofstream(script) << pump.frameNumber() + 10 << " key " << ctx.settings.keySuicide << "\n";
    AutomationOptions options;
    options.inputScriptPath = script.string();
    ASSERT_TRUE(pump.configure(options, nullptr));
    frames(1);
    std::filesystem::remove(script);
    ASSERT_EQ(game->playerDead, 0);
    expectNoSuicideWhenAble(3);
  }
  {
    SCOPED_TRACE("paused");
    freshWave();
    pauseMenu = [this] {
      press();
      return 0;
    };
    w().pauseRequested = 1;
    expectNoSuicideWhenAble(4);
  }
}

struct GameOverCase {
  GameMode mode;
  // Name of the high score table; empty means no name entry.
  std::string table;  // "" = no name entry
};
// Case names for the test list; without them the cases are named by their bytes.
void PrintTo(const GameOverCase& c, std::ostream* os) { *os << (c.table.empty() ? "no table" : c.table); }

class GameOverTest : public SessionFixture, public ::testing::WithParamInterface<GameOverCase> {};

INSTANTIATE_TEST_SUITE_P(Modes, GameOverTest,
                         ::testing::Values(GameOverCase{GameMode::Arcade, "ZTarcade7"},
                                           GameOverCase{GameMode::Extend, "ZTextend7"},
                                           GameOverCase{GameMode::None, ""}));

TEST_P(GameOverTest, LosingTheLastLifeShowsGameOverThenTheNameEntry) {
  const GameOverCase& c = GetParam();
  // Lives at 0 make the next hit the last life.
  ctx.run.begin(c.mode, 1);
  game->lives = 0;
  ctx.playMusic(Snd::Rave, 0.33f);
  bareWave(7);
  game->waveDisplay = 57;
  ctx.run.addPoints(4321);
  frames(1);
  enemyShotOnPlayer();
  const int presentsBefore = gfx().presentCount();
  // frames returns 1 once the game has ended.
  const int r = frames(400);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(game->lives, -1);
  // 150 "Game Over" frames, after the 40 warp frames of the respawn.
  EXPECT_GE(gfx().presentCount() - presentsBefore, 150 + 40);
  const auto& last = gfx().lastFrame();
  const DrawRecord* over = findText(last, "Game Over");
  ASSERT_NE(over, nullptr);
  // Integer division makes (9 * 9) / 2 = 40, so x = 320 - 40 - 50 = 230.
  EXPECT_FLOAT_EQ(over->x, 320 - (9 * 9) / 2 - 50);
  EXPECT_FLOAT_EQ(over->y, 240);
  EXPECT_NE(findText(last, "Wave: 7"), nullptr);  // the real wave, not the shown one
  // Game Over sound is on channel 3, and the music on channel 0 has been stopped.
  EXPECT_EQ(channelsOf(Snd::Gover), std::vector<int>{3});
  EXPECT_FALSE(audio().channel(0).playing);
  if (c.table.empty()) {
    EXPECT_TRUE(nameEntries.empty());
  } else {
    ASSERT_EQ(nameEntries.size(), 1u);
    EXPECT_EQ(nameEntries[0].first, c.table);
    // Points added before the wave reach the name entry unchanged.
    EXPECT_EQ(nameEntries[0].second, 4321);
  }
}

TEST_F(FlowTest, SuicideOnTheLastLifeEndsTheGameAfterTheSequence) {
  game->lives = 0;
  bareWave(5);
  frames(1);
  hitKey(ctx.settings.keySuicide);
  const int n = framesUntil([] { return false; }, 1000);
  EXPECT_EQ(lastResult, 1);
  EXPECT_EQ(game->lives, -2);
  // Lives go from 0 to -2: the suicide costs two lives.
  EXPECT_EQ(n, 152);  // started in frame 2, over 150 frames later, game over on the next
}

TEST_F(FlowTest, EscapeOrLostFocusOpensThePauseMenuAtTheStartOfTheNextFrame) {
  bareWave(5);
  frames(2);
  // Escape, read in frame 3, only sets the request; the menu opens at the start of frame 4.
  hitKey(kVkEscape);
  frames(1);
  EXPECT_EQ(pauseMenus, 0);
  EXPECT_EQ(w().pauseRequested, 1);
  frames(1);
  EXPECT_EQ(pauseMenus, 1);
  EXPECT_FALSE(audio().channel(0).paused);  // resumed

  input.requestPause();  // the window lost focus
  frames(2);
  EXPECT_EQ(pauseMenus, 2);
  // Lives stay at 4 after both menus.
  EXPECT_EQ(game->lives, 4);  // "Back To Game" leaves the wave as it was
}

TEST_F(FlowTest, ExitToMenuEndsTheGameThroughGameOver) {
  // 1 is the pause menu's exit answer, the same one PauseMenuScreen returns for Exit To Menu.
  pauseAnswer = 1;
  bareWave(5);
  hitKey(kVkEscape);
  EXPECT_EQ(frames(200), 1);
  EXPECT_EQ(game->lives, -1);
  ASSERT_EQ(nameEntries.size(), 1u);
  EXPECT_EQ(nameEntries[0].first, "ZTarcade7");
}

TEST_F(FlowTest, ExitToMenuFromADemoSubmitsNoLeftoverScore) {
  pauseAnswer = 1;
  game->demoMode = 1;
  // Mode and score are left from an earlier game; the demo must not send them to a table.
  ctx.run.begin(GameMode::Arcade, 1);  // left over from the last real game
  ctx.run.addPoints(12345);
  bareWave(10);
  hitKey(kVkEscape);
  EXPECT_EQ(frames(200), 1);
  EXPECT_TRUE(nameEntries.empty());
}

TEST_F(FlowTest, JoystickPauseButtonNeedsThirtyFramesBetweenPresses) {
  ctx.settings.controlScheme = 2;
  input.setJoystickCount(1);
  bareWave(5);
  // Button held from the first frame: frames 1 to 30 do not pause, frame 31 requests, and frame 32
  // opens the menu.
  input.setJoyButton(0, ctx.settings.joyPauseButton, true);
  frames(30);
  EXPECT_EQ(w().pauseRequested, 0);
  frames(1);
  EXPECT_EQ(w().pauseRequested, 1);
  frames(1);
  EXPECT_EQ(pauseMenus, 1);
}

struct CountdownCase {
  int wave;
  int frames;
  std::vector<std::string> numbers;  // the countdown texts shown
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << "wave " << c.wave; }

class CountdownTest : public SessionFixture, public ::testing::WithParamInterface<CountdownCase> {};

// Waves 5 and 50 end after 250 frames with no countdown; waves 11 and 41 show 10 down to 1 and
// take 1000.
INSTANTIATE_TEST_SUITE_P(Waves, CountdownTest,
                         ::testing::Values(CountdownCase{5, 250, {}}, CountdownCase{50, 250, {}},
                                           CountdownCase{11, 1000, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
                                           CountdownCase{
                                               41, 1000, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}}));

TEST_P(CountdownTest, AClearedWaveEndsAfterItsCountdown) {
  const CountdownCase& c = GetParam();
  // These become the texts "Shot 3x100" and "Collected 2x100".
  game->shotCount = 3;
  game->rescuedCount = 2;
  game->multiplier = 2;
  atDifficulty(ctx.run, 3);
  bareWave(c.wave, {}, true);
  const int n = framesUntil([] { return false; }, 2000);
  EXPECT_EQ(n, c.frames);
  EXPECT_EQ(lastResult, 0);
  EXPECT_EQ(channelsOf(Snd::Complete), std::vector<int>{3});
  EXPECT_FLOAT_EQ(audio().channel(3).rate, 0.85f);

  std::vector<std::string> numbers;
  for (const auto& t : madeTexts) {
    if (!t.message.empty() && std::isdigit(static_cast<unsigned char>(t.message[0]))) {
      numbers.push_back(t.message);
      // Text k is made at frame 1 + 100 * (10 - k): "10" at frame 1 and "1" at frame 901.
      EXPECT_EQ(t.frame, 1 + 100 * (10 - std::stoi(t.message)));
    }
  }
  EXPECT_EQ(numbers, c.numbers);
  const std::pair<const char*, int> endTexts[] = {{"Shot 3x100", 100}, {"Collected 2x100", 150}, {"Nice One!", 200}};
  for (auto [message, offset] : endTexts) {
    const MadeText* t = made(message);
    ASSERT_NE(t, nullptr) << message;
    // End texts come 100, 150 and 200 frames after c.frames - 250, so at 100, 150 and 200 for a
    // 250-frame wave.
    EXPECT_EQ(t->frame, c.frames - 250 + offset) << message;
  }
  // 300 and 200 collected into the frame, each counted x2 x3.
  EXPECT_EQ(ctx.run.score(), (300 + 200) * 2 * 3);
}

struct EndTextCase {
  int width, height;
  float y;  // where "Shot ..." is placed (before it starts to rise)
};
void PrintTo(const EndTextCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class EndTextTest : public SessionFixture, public ::testing::WithParamInterface<EndTextCase> {
 protected:
  EndTextTest() : SessionFixture(GetParam().width, GetParam().height) {}
};

// y is the smaller of half the width and the height, less 50 per 480 rows: 50, 80 and 112.5. At
// 2560 wide, half the width (1280) exceeds 1080, so 1080 is used.
INSTANTIATE_TEST_SUITE_P(Displays, EndTextTest,
                         ::testing::Values(EndTextCase{640, 480, 320 - 50}, EndTextCase{1024, 768, 512 - 80},
                                           EndTextCase{1920, 1080, 960 - 112.5f},
                                           // twice as wide as high and more: held above the bottom
                                           EndTextCase{2560, 1080, 1080 - 112.5f},
                                           EndTextCase{3840, 1080, 1080 - 112.5f}));

TEST_P(EndTextTest, EndOfWaveTextsUseHalfTheWidthButStayOnScreen) {
  const EndTextCase& c = GetParam();
  bareWave(5, {}, true);
  frames(100);
  const MadeText* shot = made("Shot 0x100");
  ASSERT_NE(shot, nullptr);
  // Text was made rising, so it sits 20 scaled pixels above its placed y.
  EXPECT_NEAR(shot->y, c.y - 20 * ctx.scaleY, 1e-3);
  EXPECT_NEAR(shot->x, 100 * ctx.scaleX, 1e-3);
  // Every frame it is drawn, its whole height is inside the screen.
  for (int i = 0; i < 60; ++i) {
    frames(1);
    const DrawRecord* r = findText(gfx().lastFrame(), "Shot 0x100");
    if (!r) continue;
    EXPECT_LE(r->y + r->h * r->state.scaleY, static_cast<float>(c.height));
    EXPECT_GE(r->y, 0);
  }
}

TEST_F(FlowTest, ADemoGameEndsAfterFiveHundredFramesWithoutTheShip) {
  game->demoMode = 1;
  ctx.run.begin(GameMode::None, 1);
  bareWave(10);
  const int n = framesUntil([] { return false; }, 1000);
  // Demo runs 500 frames with no ship and no shots, then ends with result 1 and no name entry.
  EXPECT_EQ(n, 500);
  EXPECT_EQ(lastResult, 1);
  EXPECT_TRUE(w().playerShots.empty());
  EXPECT_TRUE(images(gfx().lastFrame(), Img::Blueflat).empty());
  EXPECT_NE(findText(gfx().lastFrame(), "Click Mouse To Start"), nullptr);
  EXPECT_TRUE(nameEntries.empty());
}

TEST_F(FlowTest, ADemoGameEndsOnAClickAndNothingKillsTheShip) {
  game->demoMode = 1;
  bareWave(10);
  frames(5);
  // In a demo a shot on the ship does not kill it.
  enemyShotOnPlayer();
  frames(5);
  EXPECT_EQ(game->playerDead, 0);
  // Mouse press ends the demo in the very next frame, with result 1.
  input.pressMouse(2);
  EXPECT_EQ(frames(1), 1);
}

}  // namespace
}  // namespace zen::test
