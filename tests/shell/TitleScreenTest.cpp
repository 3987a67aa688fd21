#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "frontend/MenuTree.h"
#include "shell/ProgramScreens.h"
#include "shell/TitleScreen.h"
#include "frontend/MenuFixture.h"

namespace zen {
namespace {

using test::MenuFixture;

struct TitleFixture : MenuFixture {
  TitleFixture() {
    unsetenv("ZENTARA_SCORE_SERVER");
    ctx.images[static_cast<int>(Img::Blob)] = gfx().addImage(16, 16, "graphics/blob.bmp");
  }
  std::pair<int, int> centreOf(const stringMenu& m, int k) {
    return {static_cast<int>(m.items[k - 1]->getX()) + 2, static_cast<int>(m.items[k - 1]->getY()) + 2};
  }
};

TEST(TitleScreen, EndQuitsAfterTheFrameWithoutWritingTheSettings) {
  TitleFixture f;
  TitleScreen& t = f.show(std::make_unique<TitleScreen>(f.ctx));
  auto [x, y] = f.centreOf(t.menus().menu(MenuId::Main), 4);
  f.clickAt(x, y);
  // The title leaves (and is gone) in the frame that takes the click.
  EXPECT_FALSE(f.screens.frame()) << "End did not leave the title";
  EXPECT_EQ(f.pump.frameNumber(), 1);  // that frame was still presented
  EXPECT_EQ(f.saves, 0);
}

TEST(TitleScreen, DemonstrationStartsAfterAThousandStillFramesOnTheMainMenu) {
  TitleFixture f;
  f.pointAt(20, 20);
  TitleScreen& t = f.show(std::make_unique<TitleScreen>(f.ctx));
  for (int i = 0; i < 600; ++i) f.screens.frame();
  EXPECT_EQ(t.idleCounter(), 600);
  f.pointAt(21, 20);  // one pixel resets the count
  f.screens.frame();
  EXPECT_EQ(t.idleCounter(), 0);
  f.input.pressKey(65);  // keys do not
  for (int i = 0; i < 999; ++i) f.screens.frame();
  EXPECT_EQ(t.idleCounter(), 999);
  EXPECT_EQ(f.pump.frameNumber(), 1600);

  // Elsewhere the count runs on; the demonstration waits for the main menu.
  t.menus().setCurrent(MenuId::Setup);
  for (int i = 0; i < 5; ++i) f.screens.frame();
  EXPECT_EQ(t.idleCounter(), 1004);
  EXPECT_EQ(f.pump.frameNumber(), 1605);
  t.menus().setCurrent(MenuId::Main);
  f.screens.frame();  // its after-frame work puts a demonstration game on top of the title
  ASSERT_GT(f.screens.depth(), 1u);
  while (f.screens.depth() > 1) f.screens.step();
  EXPECT_GE(f.pump.frameNumber(), 1606 + 500);
  f.screens.step();  // the title goes on from where it was: the count starts again
  EXPECT_EQ(t.idleCounter(), 0);
  EXPECT_EQ(f.gfx().currentFont(), f.ctx.fontMain);
}

TEST(TitleScreen, FountainsSparksAndCentreFanEmitEverySecondFrame) {
  TitleFixture f;
  TitleScreen& t = f.show(std::make_unique<TitleScreen>(f.ctx));
  f.screens.frame();
  EXPECT_TRUE(t.fountains().empty());
  EXPECT_TRUE(t.centreFan().empty());
  f.screens.frame();
  ASSERT_EQ(t.fountains().size(), 2u);
  ASSERT_EQ(t.centreFan().size(), 3u);
  // Phase 10 after two frames: the left origin swings right of W/4, both start below the display.
  const bullet& left = *t.fountains()[0];
  EXPECT_NEAR(left.originX, 256 + 37.5f * 1.6f * std::sin(10 * 3.14159265 / 180), 1e-2);
  EXPECT_NEAR(left.originY, 768 + 15 * std::cos(10 * 3.14159265 / 180) + 20, 1e-2);
  EXPECT_FLOAT_EQ(left.angle, 270);
  const auto& fan = t.centreFan();
  EXPECT_FLOAT_EQ(fan[0]->originX, 512);
  EXPECT_FLOAT_EQ(fan[0]->originY, 50 * 1.6f);
  EXPECT_FLOAT_EQ(fan[0]->angle, 90);
  EXPECT_FLOAT_EQ(fan[1]->angle, 90 + 12.5f);
  EXPECT_FLOAT_EQ(fan[2]->angle, 90 - 12.5f);
  EXPECT_EQ(fan[1]->cluster, 1);

  // The fan's height is fixed at set-up; its x follows the display.
  f.ctx.screenWidth = 800;
  f.ctx.screenHeight = 600;
  f.ctx.computeScale();
  float widest = 12.5f, narrowest = 12.5f;
  for (int i = 0; i < 400; ++i) {
    f.screens.frame();
    const float swing = 90 - t.centreFan().back()->angle;
    widest = std::max(widest, swing);
    narrowest = std::min(narrowest, swing);
  }
  EXPECT_FLOAT_EQ(t.centreFan().back()->originX, 400);
  EXPECT_FLOAT_EQ(t.centreFan().back()->originY, 80);
  // The swing turns back at 60 and 10 degrees.
  EXPECT_GT(widest, 59);
  EXPECT_LE(widest, 60.75f);
  EXPECT_LT(narrowest, 11);
  EXPECT_GE(narrowest, 9.25f);
  // Sparks thrown by the rising streaks live on screen until they fade or fall out.
  EXPECT_FALSE(t.sparks().empty());
  for (const auto& p : t.sparks()) {
    EXPECT_GE(p->alpha, 0);
    EXPECT_LE(p->y, 600);
  }
}

TEST(TitleScreen, AfterAGameTheMenusAreRefreshedAndTheMusicRestarts) {
  TitleFixture f;
  f.ctx.settings.highestWave = 0;
  ProgramScreens program(f.ctx);
  f.answer = program.answerer();
  TitleScreen& t = f.show(program.title());
  t.menus().setCurrent(MenuId::Arcade);
  auto [px, py] = f.centreOf(t.menus().menu(MenuId::Arcade), 1);

  // The pause page is laid out with the game's font.
  f.gfx().setFont(f.ctx.fontSmall);
  MenuBook pause(pauseMenuIds());
  pause.build(f.ctx);
  auto [ex, ey] = f.centreOf(pause.menu(MenuId::PauseMain), 6);
  f.gfx().setFont(f.ctx.fontMain);
  // Frame 1 starts the game; Escape, then "Exit To Menu", game over, a name and Return.
  f.script("20 key 27\n25 mouse " + std::to_string(ex) + " " + std::to_string(ey) +
           "\n27 click 1\n200 key 13\n220 key 13\n240 key 13\n");
  f.clickAt(px, py);
  f.screens.frame();  // the game goes on top of the title
  ASSERT_GT(f.screens.depth(), 1u);
  while (f.screens.depth() > 1) f.screens.step();
  f.screens.step();  // the rest of the title's frame, and the next
  EXPECT_EQ(t.menus().current(), MenuId::Arcade);
  EXPECT_GT(f.pump.frameNumber(), 170);
  EXPECT_FALSE(t.menus().arcadeRequested);
  EXPECT_EQ(f.ctx.run.mode(), GameMode::Arcade);

  f.ctx.settings.highestWave = 1;  // as if the game had reached wave 5
  f.gfx().setFont(f.ctx.fontSmall);
  f.screens.frame();  // the refresh
  EXPECT_EQ(f.gfx().currentFont(), f.ctx.fontMain);
  EXPECT_TRUE(f.audio().channel(0).playing);
  EXPECT_FLOAT_EQ(f.audio().channel(0).rate, 0.25f);
  EXPECT_EQ(f.audio().soundPath(f.audio().channel(0).sound), "Sounds/music.ogg");
  EXPECT_FALSE(t.menus().menu(MenuId::Wave).items[0]->isHidden());
  // Laid out again with the refresh shift (100 x scaleY on a 4:3 display, as at start-up).
  const stringMenu& arcade = t.menus().menu(MenuId::Arcade);
  EXPECT_NEAR(arcade.items[0]->getY(), (10 + 32) * 0.75f * 1.6f + 40 * 1.6f + 160, 1e-3);
}

}  // namespace
}  // namespace zen
