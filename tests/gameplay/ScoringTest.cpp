#include <climits>

#include "SessionFixture.h"
#include "gameplay/Scoring.h"

namespace zen::test {
namespace {

TEST(ScoreValueTest, TableByKindAndZeroEverywhereElse) {
  const std::pair<std::vector<int>, int> rows[] = {
      {{1, 21}, 30},
      {{2}, 50},
      {{3, 6, 11, 14, 15, 18, 20}, 250},
      {{5, 9, 12, 13, 22}, 1000},
      {{7, 17}, 150},
      {{8}, 300},
      {{10, 16, 19}, 200},
      {{23, 30, 31}, 10},
      {{24, 25}, 15},
      {{0, 4, 26, 27, 28, 29, 32}, 0},
      // Products of kind and multiplier past the table, and nonsense indexes.
      {{33, 40, 50, 98, 310, 500, 1000, -1, -30, INT_MAX, INT_MIN}, 0},
  };
  for (const auto& [indexes, points] : rows) {
    for (int i : indexes) EXPECT_EQ(scoreValue(i), points) << i;
  }
}

struct HitCase {
  int kind, hitPoints, multiplier, difficulty;
  int scoreGain;     // what reaches the score at the end of the frame
  std::string text;  // the floating "+" text ("" for none)
  bool destroyed;
};
// Case names for the test list; without them the cases are named by their bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " hp " << c.hitPoints << " multiplier " << c.multiplier << " difficulty " << c.difficulty;
}

class HitScoringTest : public SessionFixture, public ::testing::WithParamInterface<HitCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, HitScoringTest,
    ::testing::Values(HitCase{1, 1, 1, 1, 30, "+30", true},
                      // kind 3 at x2: table index 6 (250), counted x2 (difficulty) into the frame, then x2 x2.
                      HitCase{3, 1, 2, 2, 250 * 2 * 2 * 2, "+1000", true},
                      // kind 2 at x4 reads index 8 (300) although a hunter is worth 50: the text shows 50 x 4.
                      HitCase{2, 1, 4, 1, 300 * 4, "+200", true},
                      // kind 5 at x10 reads index 50: nothing is scored, the text still shows 1000 x 10 x 3.
                      HitCase{5, 1, 10, 3, 0, "+30000", true}, HitCase{22, 1, 10, 1, 0, "+10000", true},
                      // surviving: multiplier x difficulty into the frame, then x multiplier x difficulty again
                      HitCase{1, 5, 2, 3, 2 * 3 * 2 * 3, "+6", false}, HitCase{4, 5, 2, 1, 0, "", false}));

TEST_P(HitScoringTest, FrameScoreIsMultipliedIntoTheScore) {
  const HitCase& c = GetParam();
  game->multiplier = c.multiplier;
  game->nextMultiplierIn = 50;
  atDifficulty(ctx.run, c.difficulty);
  ctx.run.addPoints(1000);
  auto e = makeEnemy(c.kind, 100, 100, c.hitPoints);
  bareWave(5, {e});
  atWaveFrame(ctx.run, 10);  // enemies stand still
  shootAt(100, 100);
  frames(1);

  EXPECT_EQ(ctx.run.score(), 1000 + c.scoreGain);
  EXPECT_EQ(game->shotCount, c.destroyed ? 1 : 0);
  EXPECT_EQ(game->enemies.empty(), c.destroyed);
  EXPECT_EQ(e->hitPoints, c.hitPoints - 1);
  EXPECT_EQ(game->nextMultiplierIn, c.kind == 4 ? 50 : 49);
  EXPECT_TRUE(w().playerShots.empty());
  std::vector<std::string> plus;
  for (const auto& t : madeTexts) {
    if (t.message.starts_with("+")) plus.push_back(t.message);
  }
  if (c.text.empty())
    EXPECT_TRUE(plus.empty());
  else
    EXPECT_EQ(plus, std::vector<std::string>{c.text});
  int zaps = 0;
  for (Snd z : {Snd::Zap, Snd::Zap2, Snd::Zap3, Snd::Zappy}) zaps += playsOf(z);
  EXPECT_EQ(zaps, c.destroyed ? 1 : 0);
  EXPECT_EQ(playsOf(Snd::Chink), c.destroyed ? 0 : 1);
}

using SessionScoringTest = SessionFixture;

TEST_F(SessionScoringTest, KillZapsOnChannelOneAndAHitChinksOnChannelSeven) {
  auto tough = makeEnemy(1, 100, 100, 3);
  auto weak = makeEnemy(1, 400, 100, 1);
  bareWave(5, {tough, weak});
  atWaveFrame(ctx.run, 10);
  shootAt(100, 100);
  shootAt(400, 100);
  frames(1);
  EXPECT_EQ(channelsOf(Snd::Chink), std::vector<int>{7});
  int zaps = 0;
  for (Snd z : {Snd::Zap, Snd::Zap2, Snd::Zap3, Snd::Zappy}) {
    for (int ch : channelsOf(z)) {
      EXPECT_EQ(ch, 1);
      ++zaps;
    }
  }
  EXPECT_EQ(zaps, 1);
}

TEST_F(SessionScoringTest, LaserShotsPierceEverythingButTheInvincible) {
  game->laserShots = 1;
  auto grunt = makeEnemy(1, 100, 100, 1);
  auto wall = makeEnemy(4, 400, 100, 10);
  bareWave(5, {grunt, wall});
  atWaveFrame(ctx.run, 10);
  auto through = shootAt(100, 100);
  auto stopped = shootAt(400, 100);
  frames(1);
  ASSERT_EQ(w().playerShots.size(), 1u);
  EXPECT_EQ(w().playerShots[0], through);
}

TEST_F(SessionScoringTest, AnEnemyDestroyedTakesNoFurtherShotsThatFrame) {
  // Three shots on one grunt in the same frame, as a triple volley at close range or piercing
  // laser shots give: one kill, counted once; the shots it did not take fly on.
  for (int laser : {0, 1}) {
    SCOPED_TRACE(laser ? "laser shots" : "plain shots");
    game->laserShots = laser;
    game->shotCount = 0;
    game->scoreDropCounter = game->oneUpDropCounter = 0;
    ctx.run.resetScore();
    madeTexts.clear();
    auto grunt = makeEnemy(1, 100, 100, 1);
    bareWave(5, {grunt});
    atWaveFrame(ctx.run, 10);
    const int multiplierHitsBefore = game->nextMultiplierIn;
    for (int i = 0; i < 3; ++i) shootAt(100, 100);
    frames(1);

    EXPECT_EQ(game->shotCount, 1);
    EXPECT_EQ(ctx.run.score(), 30);
    EXPECT_EQ(game->scoreDropCounter, 1);
    EXPECT_EQ(game->oneUpDropCounter, 1);
    EXPECT_EQ(game->nextMultiplierIn, multiplierHitsBefore - 1);
    EXPECT_EQ(grunt->hitPoints, 0);
    EXPECT_EQ(w().playerShots.size(), laser ? 3u : 2u);
    int plus = 0;
    for (const auto& t : madeTexts) plus += t.message.starts_with("+") ? 1 : 0;
    EXPECT_EQ(plus, 1);
  }
}

TEST_F(SessionScoringTest, MultiplierRisesAtOneHundredFourHundredAndSixHundredHits) {
  auto e = makeEnemy(1, 200, 200, 1000000);
  bareWave(5, {e});
  std::vector<std::pair<int, int>> rises;  // (hits, new multiplier)
  int last = game->multiplier;
  for (int hits = 1; hits <= 1200; ++hits) {
    atWaveFrame(ctx.run, 10);  // keep everything still and the ship from firing
    shootAt(e->x, e->y);
    frames(1);
    if (game->multiplier != last) {
      rises.push_back({hits, game->multiplier});
      last = game->multiplier;
    }
  }
  const std::vector<std::pair<int, int>> expected = {{100, 2}, {500, 4}, {1100, 10}};
  EXPECT_EQ(rises, expected);
  EXPECT_LT(game->nextMultiplierIn, -1);  // keeps falling at x10
  for (const char* t : {"Score Multiplier x2", "Score Multiplier x4", "Score Multiplier x10"}) {
    EXPECT_NE(made(t), nullptr) << t;
  }
}

TEST_F(SessionScoringTest, MultiplierRisesOneStageAFrameAtMost) {
  struct Case {
    int before, next, after, nextAfter;
  };
  const Case cases[] = {{1, -500, 2, 400}, {2, 0, 4, 600}, {4, -3, 10, -1}, {10, -40, 10, -40}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    game->multiplier = c.before;
    game->nextMultiplierIn = c.next;
    bareWave(5);
    frames(1);
    EXPECT_EQ(game->multiplier, c.after) << c.before << "/" << c.next;
    EXPECT_EQ(game->nextMultiplierIn, c.nextAfter) << c.before << "/" << c.next;
  }
}

struct PickupCase {
  int kind;
  std::string text;
  Snd sound;
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << "kind " << c.kind; }

class PickupTest : public SessionFixture, public ::testing::WithParamInterface<PickupCase> {};

INSTANTIATE_TEST_SUITE_P(Kinds, PickupTest,
                         ::testing::Values(PickupCase{1, "+12000", Snd::Scoreup},
                                           PickupCase{2, "Triple Shots!", Snd::Three},
                                           PickupCase{3, "1-UP!", Snd::OneUp},
                                           PickupCase{4, "Invincible", Snd::Invincible}));

TEST_P(PickupTest, TouchingAPickupAppliesIt) {
  const PickupCase& c = GetParam();
  game->multiplier = 2;
  atDifficulty(ctx.run, 3);
  bareWave(5);
  w().bonuses.push_back(bonus::Create(ctx, player().x, player().y, c.kind));
  frames(1);
  EXPECT_TRUE(w().bonuses.empty());
  EXPECT_EQ(ctx.run.score(), c.kind == 1 ? 12000 : 0);  // straight in, not multiplied again
  EXPECT_EQ(game->tripleShots, c.kind == 2 || c.kind == 4 ? 1 : 0);
  EXPECT_EQ(game->lives, c.kind == 3 ? 5 : 4);
  EXPECT_EQ(w().invincible, c.kind == 4 ? 1 : 0);
  EXPECT_EQ(game->laserShots, c.kind == 4 ? 1 : 0);
  ASSERT_NE(made(c.text), nullptr);
  EXPECT_EQ(channelsOf(c.sound), std::vector<int>{9});
}

TEST_F(SessionScoringTest, RescuingEveryFigureClearsTheWaveWithCoolAndScoresTheEnemiesLeft) {
  auto grunt = makeEnemy(1, 100, 100, 5);
  auto shooter = makeEnemy(3, 500, 100, 5);
  bareWave(5, {grunt, shooter});
  game->rescuableTotal = 1;
  game->rescuesToLaser = 1;
  game->multiplier = 2;
  auto figure = rescuable::Create(ctx);
  figure->x = player().x;
  figure->y = player().y;
  game->rescuables.push_back(figure);
  frames(1);

  EXPECT_TRUE(game->rescuables.empty());
  EXPECT_EQ(w().rescueCombo, 1);
  EXPECT_EQ(game->rescuedCount, 1);
  EXPECT_EQ(w().waveCleared, 1);
  EXPECT_EQ(w().invincible, 1);
  EXPECT_EQ(game->coolAwarded, 1);
  EXPECT_EQ(game->laserShots, 1);
  ASSERT_NE(made("Laser Shots!"), nullptr);
  ASSERT_NE(made("COOL!!"), nullptr);
  // The enemies left are worth scoreValue[kind x multiplier]: index 2 (50) and index 6 (250).
  EXPECT_NE(made("50"), nullptr);
  EXPECT_NE(made("250"), nullptr);
  const int frameScore = 1 * 100 * 2 + 50 + 250;
  EXPECT_EQ(ctx.run.score(), frameScore * 2);
  EXPECT_EQ(channelsOf(Snd::Rescget), std::vector<int>{5});
  EXPECT_FLOAT_EQ(audio().channel(5).volume, 0.25f);

  // The enemies left are blown away 50 frames into the countdown.
  frames(48);
  EXPECT_EQ(game->enemies.size(), 2u);
  frames(1);
  EXPECT_TRUE(game->enemies.empty());
}

TEST_F(SessionScoringTest, RescuingCannotClearWaveFifty) {
  bareWave(50, {makeEnemy(1, 100, 100, 5)});
  game->rescuableTotal = 0;
  frames(3);
  EXPECT_EQ(w().waveCleared, 0);
}

}  // namespace
}  // namespace zen::test
