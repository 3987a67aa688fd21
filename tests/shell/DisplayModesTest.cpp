#include <gtest/gtest.h>

#include "frontend/MenuTree.h"
#include "shell/DisplayModes.h"
#include "frontend/MenuFixture.h"

namespace zen {
namespace {

using test::MenuFixture;

std::vector<std::pair<int, int>> sizes(const std::vector<graphicMode>& modes) {
  std::vector<std::pair<int, int>> out;
  for (const graphicMode& m : modes) out.emplace_back(m.getWidth(), m.getHeight());
  return out;
}

TEST(DisplayModes, ListKeepsOneEntryPerHeightRunOfAtLeast800By600) {
  struct Case {
    std::vector<DisplayModeInfo> platform;
    std::vector<std::pair<int, int>> offered;
  };
  const Case cases[] = {
      {{{640, 480, 32, 60},
        {800, 600, 16, 60},
        {800, 600, 32, 60},
        {1024, 768, 16, 60},
        {1024, 768, 32, 60},
        {1280, 1024, 32, 60}},
       {{800, 600}, {1024, 768}, {1280, 1024}}},
      {{{1280, 720, 32, 60}, {1366, 720, 32, 60}}, {{1280, 720}}},
      // Only the mode listed just before is compared: the same height comes back after another.
      {{{1280, 720, 32, 60}, {1024, 768, 32, 60}, {1366, 720, 32, 60}}, {{1280, 720}, {1024, 768}, {1366, 720}}},
      // A skipped small mode still sets the height to compare with.
      {{{799, 600, 32, 60}, {800, 600, 32, 60}, {800, 599, 32, 60}}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(sizes(listDisplayModes(c.platform, 0)), c.offered);

  const auto modes = listDisplayModes({{1024, 768, 16, 60}}, 32);
  EXPECT_EQ(modes[0].getDepth(), 32);
  EXPECT_EQ(modes[0].getLabel(), "Fullscreen");
  graphicMode m;
  EXPECT_EQ(m.getWidth(), 3);
  m.setDepth(0);
  EXPECT_EQ(m.getLabel(), "Windowed");
}

TEST(DisplayModes, SelectionStartsAtTheCurrentSizeAndWraps) {
  MenuFixture f;  // headless modes: 640x480, 800x600, 1024x768, 1280x1024
  DisplayModes dm;
  dm.build(f.ctx);
  EXPECT_EQ(dm.selectedLabel(), "1024*768");
  EXPECT_EQ(dm.selectedMode().getLabel(), "Fullscreen");
  EXPECT_EQ(dm.selectNext(), "1280*1024");
  EXPECT_EQ(dm.selectNext(), "800*600");
  EXPECT_EQ(dm.selectNext(), "1024*768");
}

TEST(DisplayModes, ASizeNotOfferedIsSelectedAsItselfAndNeverAsTheSpare3By3) {
  MenuFixture f(700, 500);
  f.ctx.settings.screenWidth = 700;
  f.ctx.settings.screenHeight = 500;
  DisplayModes dm;
  dm.build(f.ctx);
  EXPECT_EQ(dm.selectedIndex(), -1);
  EXPECT_EQ(dm.selectedLabel(), "700*500");
  EXPECT_EQ(dm.selectNext(), "800*600");  // the first click shows the first mode of the list

  // With no mode of at least 800 x 600 the size entry stays as it is.
  f.gfx().setDisplayModes({{640, 480, 32, 60}});
  DisplayModes none;
  none.build(f.ctx);
  EXPECT_EQ(none.selectNext(), "700*500");
  int relayouts = 0;
  none.apply(f.ctx, 0, [&] { ++relayouts; });
  EXPECT_EQ(f.ctx.settings.screenWidth, 700);
  EXPECT_EQ(f.gfx().width(), 700);
  EXPECT_EQ(relayouts, 1);
}

TEST(DisplayModes, ApplyReopensTheDisplayReloadsTheMainFontAndRelaysTheMenus) {
  MenuFixture f;
  f.ctx.settings.screenDepth = 0;
  DisplayModes dm;
  dm.build(f.ctx);
  MenuBook book(mainMenuIds());
  book.build(f.ctx);
  const FontHandle small = f.ctx.fontSmall;
  dm.selectNext();
  dm.selectNext();  // 800*600
  f.saves = 0;
  dm.apply(f.ctx, 32, [&] { book.relayoutAll(f.ctx); });
  EXPECT_EQ(f.saves, 2);  // before and after the re-open
  EXPECT_EQ(f.gfx().width(), 800);
  EXPECT_EQ(f.gfx().height(), 600);
  EXPECT_EQ(f.ctx.screenWidth, 800);
  EXPECT_EQ(f.ctx.settings.screenHeight, 600);
  EXPECT_EQ(f.ctx.settings.screenDepth, 32);
  EXPECT_FLOAT_EQ(f.ctx.scaleY, 1.25f);
  EXPECT_FLOAT_EQ(f.ctx.focalX, 800.0f / std::tan(std::numbers::pi / 4));
  EXPECT_EQ(f.gfx().currentFont(), f.ctx.fontMain);
  EXPECT_EQ(f.gfx().textHeight("A"), 25);
  EXPECT_EQ(f.ctx.fontSmall, small);

  // Menus are laid out for 600 lines: centred on 400 and shifted by Int(100 x 1.25).
  const stringMenu& main = book.menu(MenuId::Main);
  const float aWidth = static_cast<float>(f.gfx().textWidth("A"));
  EXPECT_FLOAT_EQ(main.items[0]->getX(), 400 - aWidth * 0.5f * 1.6f * 4 / 2);
  const float titleBottom = (10 + 25) * main.titleLine->textScaleY;
  EXPECT_NEAR(main.items[0]->getY(), titleBottom + 40 * 1.25f + 125, 1e-3);

  // "Apply" with the same selection re-opens anyway.
  dm.apply(f.ctx, 32, [] {});
  EXPECT_EQ(f.saves, 4);
}

TEST(DisplayModes, ApplyingAgainAndAgainLoadsNoFurtherFonts) {
  MenuFixture f;
  f.ctx.settings.screenDepth = 0;
  DisplayModes dm;
  dm.build(f.ctx);
  dm.apply(f.ctx, 0, {});
  const FontHandle atFirstSize = f.ctx.fontMain;
  dm.selectNext();
  dm.apply(f.ctx, 0, {});
  const FontHandle atSecondSize = f.ctx.fontMain;
  EXPECT_NE(atSecondSize, atFirstSize);
  for (int i = 0; i < 50; ++i) {
    dm.apply(f.ctx, 0, {});
    EXPECT_EQ(f.ctx.fontMain, atSecondSize);
  }
  // Fonts cannot be freed, so each one loaded stays: the next handle tells how many there are.
  const std::vector<uint8_t> fakeTtf(16, 1);
  EXPECT_EQ(f.gfx().loadFont(fakeTtf, 9), atSecondSize + 1);
}

TEST(DisplayModes, ADisplayThatCannotOpenKeepsThePreviousOne) {
  MenuFixture f;
  f.ctx.settings.screenDepth = 0;
  f.gfx().setDisplayModes({{1024, 768, 32, 60}, {20000, 20000, 32, 60}});
  DisplayModes dm;
  dm.build(f.ctx);
  EXPECT_EQ(dm.selectNext(), "20000*20000");
  dm.apply(f.ctx, 32, [] {});
  EXPECT_EQ(f.ctx.screenWidth, 1024);
  EXPECT_EQ(f.gfx().width(), 1024);
  EXPECT_TRUE(f.gfx().isOpen());
  EXPECT_EQ(f.ctx.settings.screenWidth, 1024);
  EXPECT_EQ(f.ctx.settings.screenDepth, 0);
}

}  // namespace
}  // namespace zen
