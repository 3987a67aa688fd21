/*
 * Checks where the heads-up display and the frame-rate counter put their text by drawing into the
 * headless back end and reading back the draw records. Each HudCase gives the screen size the
 * fixture opens at, the multiplier values passed to drawHud, the texts expected with their
 * positions, and one text that must not appear. The frame-rate test steps the fake clock and
 * redraws the counter after each step to see when its number changes.
 */
#include "GameFixture.h"
#include "gameplay/FpsCounter.h"
#include "gameplay/Hud.h"

namespace zen::test {
namespace {

struct HudCase {
  int width, height;
  // With multiplier 10 the expected texts swap "Next Multi In" for "Multiplier Max!", so next is
  // never shown there, even when it is negative.
  int multiplier, next;
  std::vector<std::tuple<std::string, float, float>> texts;  // text, x, y
  std::string absent;
};
// Case names for the test list; without them the cases are named by their bytes.
void PrintTo(const HudCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " multiplier " << c.multiplier;
}

class HudTest : public GameFixture, public ::testing::WithParamInterface<HudCase> {
 protected:
  // The parameter is read in the constructor so that the display opens at the case's size before
  // the test body runs.
  HudTest() : GameFixture(GetParam().width, GetParam().height) {}
};

// The small in-game font is 15 px: "A" is 9 px wide on the headless back end.
INSTANTIATE_TEST_SUITE_P(Sizes, HudTest,
                         ::testing::Values(HudCase{640,
                                                   480,
                                                   2,
                                                   400,
                                                   {{"Score: 1234", 10, 10},
                                                    {"Wave: 12", 302, 10},
                                                    {"Lives: 4", 594, 10},
                                                    {"Multiplier: x2", 288.5f, 460},
                                                    {"Next Multi In: 400", 549, 460}},
                                                   "Multiplier Max!"},
                                           HudCase{640,
                                                   480,
                                                   10,
                                                   -7,
                                                   {{"Multiplier: x10", 288.5f, 460}, {"Multiplier Max!", 567, 460}},
                                                   "Next Multi In: -7"},
                                           HudCase{1024,
                                                   768,
                                                   2,
                                                   400,
                                                   {{"Score: 1234", 10, 10},
                                                    {"Wave: 12", 483.2f, 10},
                                                    {"Lives: 4", 956.4f, 10},
                                                    {"Multiplier: x2", 461.6f, 736},
                                                    {"Next Multi In: 400", 884.4f, 736}},
                                                   "Multiplier Max!"}));

// The y positions scale with scaleY: 460 on a 480-high screen becomes 460 × 1.6 = 736 on a
// 768-high one, while the score stays at x 10 on both.
TEST_P(HudTest, TextsSitAtTheirPlaces) {
  const HudCase& c = GetParam();
  ctx.run.addPoints(1234);
  drawHud(ctx, 12, c.next, 4, c.multiplier);
  for (const auto& [s, x, y] : c.texts) {
    const DrawRecord* r = findText(drawn(), s);
    ASSERT_NE(r, nullptr) << s;
    EXPECT_NEAR(r->x, x, 1e-3) << s;
    EXPECT_NEAR(r->y, y, 1e-3) << s;
    // Each HUD text is drawn at half the context scale.
    EXPECT_FLOAT_EQ(r->state.scaleX, 0.5f * ctx.scaleX);
    EXPECT_FLOAT_EQ(r->state.scaleY, 0.5f * ctx.scaleY);
  }
  EXPECT_EQ(findText(drawn(), c.absent), nullptr);
  // The three top texts and the two bottom ones are the only draws, so the count is 5.
  EXPECT_EQ(drawn().size(), 5u);
  EXPECT_FLOAT_EQ(ctx.gfx.state().scaleX, 1);  // reset when done
}

using FpsTest = GameFixture;

// The counter counts draw calls since its sample began and publishes that count only once more
// than 1000 ms have passed. Until then it shows the last published count.
TEST_F(FpsTest, ShowsZeroUntilASampleOfOverASecondCompletes) {
  FpsCounter fps;
  fps.start(ctx);
  auto shown = [&] {
    gfx().clear();
    fps.drawFrameRate(ctx);
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_FLOAT_EQ(drawn()[0].x, 10);
    EXPECT_FLOAT_EQ(drawn()[0].y, 460 * ctx.scaleY);
    EXPECT_FLOAT_EQ(drawn()[0].state.scaleX, ctx.scaleX / 2);
    return drawn()[0].text;
  };
  for (int i = 0; i < 59; ++i) {
    backend.advanceClock(1000.0 / 60);
    EXPECT_EQ(shown(), "0");
  }
  // This makes 60 steps of 1000/60 ms, which is exactly 1000 ms. The strict "over a second" rule
  // keeps the display at 0.
  backend.advanceClock(1000.0 / 60);  // exactly 1000 ms: not yet
  EXPECT_EQ(shown(), "0");
  backend.advanceClock(5);
  // The sample holds 61 draws over 1005 ms, so it shows 61.
  EXPECT_EQ(shown(), "61");
  backend.advanceClock(500);
  EXPECT_EQ(shown(), "61");  // held until the next sample completes
  // The clock is now 1001 ms past the last sample, with two draws counted (the held one and this
  // one), so the counter shows 2.
  backend.advanceClock(501);
  EXPECT_EQ(shown(), "2");
}

}  // namespace
}  // namespace zen::test
