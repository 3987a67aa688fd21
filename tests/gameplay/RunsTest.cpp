// The runs the title screen starts: Arcade, Extend, the demonstration and "Game Complete".
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "SessionFixture.h"
#include "gameplay/Runs.h"

namespace zen::test {
namespace {

class RunsTest : public SessionFixture {
 protected:
  RunsTest() {
    pauseMenu = [this] {
      ++pauseMenus;
      return 1;  // "Exit To Menu" as soon as the game pauses
    };
  }
  // The run on a screen stack of its own, until it leaves.
  void run(newGame& g, RunScreen::Kind kind, int startWave) {
    ScreenStack screens(ctx, answer());
    screens.push(std::make_unique<RunScreen>(g, kind, startWave, backdrop));
    screens.run();
  }
  // Every wave started pauses at once and leaves: the quickest way through a run.
  void leaveEveryWave() { input.requestPause(); }
  int backdropFrames = 0;
  BackdropFrame backdrop = [this] { ++backdropFrames; };
};

TEST_F(RunsTest, ArcadeRunEndsWithTheGameWhenAWaveBeforeFiftyIsLost) {
  ctx.run.addPoints(999);
  game->lives = 1;
  leaveEveryWave();
  run(*game, RunScreen::Kind::Arcade, 45);
  EXPECT_EQ(game->wave, 45);
  EXPECT_EQ(game->waveDisplay, 45);
  EXPECT_EQ(ctx.run.mode(), GameMode::Arcade);
  ASSERT_EQ(nameEntries.size(), 1u);
  EXPECT_EQ(nameEntries[0].first, "ZTarcade7");
  EXPECT_EQ(backdropFrames, 0);  // no "Game Complete"
  EXPECT_EQ(ctx.gfx.currentFont(), ctx.fontSmall);
}

TEST_F(RunsTest, ArcadeRunShowsGameCompleteAlsoWhenWaveFiftyIsLost) {
  leaveEveryWave();
  run(*game, RunScreen::Kind::Arcade, 50);
  EXPECT_EQ(backdropFrames, 150);
  const DrawRecord* t = findText(gfx().lastFrame(), "Game Complete");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 320 - (13 * 9) / 2 - 50);
  EXPECT_FLOAT_EQ(t->y, 240);
  EXPECT_EQ(channelsOf(Snd::GameComplete), std::vector<int>{4});
}

// The menus own the chosen difficulty; a run plays at its own, which Extend starts at Normal
// and steps up past wave 50.
TEST_F(RunsTest, ExtendRunPlaysFromNormalAndLeavesTheChosenDifficultyAlone) {
  ctx.chosenDifficulty = 3;
  leaveEveryWave();
  run(*game, RunScreen::Kind::Extend, 5);
  EXPECT_EQ(ctx.run.difficulty(), 1);
  EXPECT_EQ(ctx.chosenDifficulty, 3);
  EXPECT_EQ(ctx.run.mode(), GameMode::Extend);
  ASSERT_EQ(nameEntries.size(), 1u);
  EXPECT_EQ(nameEntries[0].first, "ZTextend7");
  EXPECT_EQ(backdropFrames, 0);

  leaveEveryWave();
  run(*game, RunScreen::Kind::Extend, 50);  // lost on wave 50: the next wave would be 1 on Hard
  EXPECT_EQ(ctx.run.difficulty(), 2);
  EXPECT_EQ(ctx.chosenDifficulty, 3);

  leaveEveryWave();
  run(*game, RunScreen::Kind::Arcade, 7);
  EXPECT_EQ(ctx.run.difficulty(), 3);  // an Arcade run takes the chosen one
}

TEST_F(RunsTest, ANewGameStartsFromScratchAfterAnother) {
  leaveEveryWave();
  run(*game, RunScreen::Kind::Arcade, 3);
  game->multiplier = 4;
  game->shotCount = 10;
  leaveEveryWave();
  run(*game, RunScreen::Kind::Arcade, 3);
  EXPECT_EQ(ctx.run.score(), 0);
  EXPECT_EQ(game->lives, -1);  // lost again at once
  EXPECT_EQ(game->multiplier, 1);
  EXPECT_EQ(game->shotCount, 0);
  EXPECT_EQ(game->waveDisplay, 3);
}

TEST_F(RunsTest, DemonstrationPlaysAWaveFromItsTableAndLeavesTheTitleFont) {
  auto demo = newGame::Create(ctx, 1, 4);
  const std::set<int> table = {10, 20, 47, 35, 44, 19, 25, 33, 42, 43};
  for (int i = 0; i < 3; ++i) {
    const int presents = gfx().presentCount();
    run(*demo, RunScreen::Kind::Demonstration, 1);
    EXPECT_EQ(demo->demoMode, 1);
    EXPECT_TRUE(table.count(demo->wave)) << demo->wave;
    EXPECT_EQ(gfx().presentCount() - presents, 40 + 500);  // warp-in, then 500 frames
    EXPECT_EQ(ctx.run.warpFrame(), 0);
    EXPECT_EQ(ctx.gfx.currentFont(), ctx.fontMain);
  }
  EXPECT_EQ(playsOf(Snd::Rave) + playsOf(Snd::Techno), 0);  // no music for a demo
}

TEST_F(RunsTest, WavesSwitchTheMusicOnlyWhenTheTrackChanges) {
  startWave(23);
  startWave(24);
  startWave(25);
  startWave(26);
  EXPECT_EQ(channelsOf(Snd::Rave), std::vector<int>{0});
  EXPECT_EQ(channelsOf(Snd::Techno), std::vector<int>{0});
  EXPECT_FLOAT_EQ(audio().channel(0).rate, 0.5f);
  EXPECT_EQ(game->technoMusicPlaying, 1);
  EXPECT_EQ(game->raveMusicPlaying, 0);
  EXPECT_EQ(game->waveDisplay, 26);
}

TEST_F(RunsTest, StartingAWaveRaisesTheHighestCheckpointAndSavesIt) {
  ctx.settings.highestWave = 0;
  startWave(1);
  EXPECT_EQ(settingsSaves, 0);  // wave 1's checkpoint is not above 0
  startWave(20);
  EXPECT_GT(ctx.settings.highestWave, 0);
  EXPECT_EQ(settingsSaves, 1);
  EXPECT_EQ(ctx.run.waveFrame(), 0);
  EXPECT_EQ(ctx.run.warpFrame(), 40);
  EXPECT_EQ(game->rescuableTotal, game->waves[19]->rescuableCount);
  EXPECT_EQ(game->enemiesLeftAtClear, game->waves[19]->invincibleCount);
  EXPECT_EQ(game->rescuesToLaser, static_cast<int>(game->rescuables.size()) / 2 + 1);
}

TEST_F(RunsTest, WavesTwentyNineAndThirtyThreeGetTheirOwnFireRates) {
  struct Case {
    int wave, kind, interval;
  };
  const Case cases[] = {{33, 8, 40}, {33, 5, 30}, {29, 8, 50}};
  for (const auto& c : cases) {
    startWave(c.wave);
    int found = 0;
    for (const auto& e : game->enemies) {
      if (e->kind != c.kind) continue;
      ++found;
      EXPECT_EQ(e->fireInterval, c.interval) << c.wave << "/" << c.kind;
    }
    EXPECT_GT(found, 0) << c.wave << "/" << c.kind;
  }
}

TEST_F(RunsTest, GameStartAndGameOverAreTraced) {
  const auto path =
      std::filesystem::temp_directory_path() / ("zentara_runs_trace_" + std::to_string(::getpid()) + ".jsonl");
  AutomationOptions options;
  options.tracePath = path.string();
  ASSERT_TRUE(pump.configure(options, nullptr));
  leaveEveryWave();
  run(*game, RunScreen::Kind::Arcade, 8);
  pump.trace().writeFrame(pump.frameNumber());
  std::ifstream in(path);
  std::string line, all;
  bool gameFields = false;
  while (std::getline(in, line)) {
    all += line + "\n";
    gameFields |= line.find("\"screen\":\"game\"") != std::string::npos &&
                  line.find("\"wave\":8") != std::string::npos && line.find("\"playerDead\":0") != std::string::npos &&
                  line.find("\"multiplier\":1") != std::string::npos;
  }
  EXPECT_NE(all.find("gameStart"), std::string::npos);
  EXPECT_NE(all.find("gameOver"), std::string::npos);
  EXPECT_TRUE(gameFields);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zen::test
