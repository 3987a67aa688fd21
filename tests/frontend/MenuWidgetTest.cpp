/*
 * Tests one stringMenu at a time on the headless fixture, plus the menu marker and pointer. Layout
 * centres or aligns each line by an estimate, the width of "A" times the character count times the
 * line's scale, while hoverIndex tests the real text rectangle with inclusive edges and returns a
 * 1-based position or 0. Hidden rows keep their place, shiftDown moves lines relative to where
 * they are, and relayout recomputes every line from the context's current display size.
 */
#include <gtest/gtest.h>

#include "frontend/MenuWidget.h"
#include "MenuFixture.h"

namespace zen {
namespace {

using test::MenuFixture;

// All four alignments centre, and the title is set at scale 1 so the item rows start below it.
std::shared_ptr<stringMenu> centredMenu(MenuFixture& f, float pitch, int layoutMode = kLayoutBelowTitle) {
  auto m = stringMenu::Create(f.ctx.screenWidth, f.ctx.screenHeight, layoutMode, kAlignCentre, kAlignCentre,
                              kAlignCentre, kAlignCentre, pitch);
  m->setTitle(f.ctx, "Zentara", 1.0f);
  return m;
}

TEST(MenuWidget, CentresByTheWidthOfAButHoverTestsTheRealText) {
  // At 21 px the headless font gives "A" 13 px but "Play" 50 px, so estimate and text differ.
  MenuFixture f(1024, 768, 21);
  auto m = centredMenu(f, 40);
  m->addItem(f.ctx, "Play", 1.0f, 0);
  // Worked numbers: the title estimate is 13 * 7 = 91 wide, so x is 512 - 45.5; Play's estimate is
  // 52, giving 486, and its row is at 10 + 21 + 40 = 71.
  EXPECT_FLOAT_EQ(m->titleLine->getX(), 512 - 13 * 7 / 2.0f);
  EXPECT_FLOAT_EQ(m->titleLine->getY(), 10);
  EXPECT_FLOAT_EQ(m->items[0]->getX(), 512 - 26);
  EXPECT_FLOAT_EQ(m->items[0]->getY(), (10 + 21) * 1.0f + 40);

  const float y = m->items[0]->getY() + 5;
  f.pointAt(486 + 50, y);  // right edge of the real text counts
  EXPECT_EQ(m->hoverIndex(f.ctx), 1);
  f.pointAt(486 + 51, y);  // inside the estimate, outside the text
  EXPECT_EQ(m->hoverIndex(f.ctx), 0);
  f.pointAt(486, m->items[0]->getY() + 21);  // bottom-left corner
  EXPECT_EQ(m->hoverIndex(f.ctx), 1);
}

TEST(MenuWidget, LeftAndRightAlignmentAndBottomLines) {
  MenuFixture f(800, 600, 20);  // "A" is 12 x 20
  auto m = stringMenu::Create(800, 600, kLayoutFromTop, kAlignLeft, kAlignRight, kAlignRight, kAlignLeft, 30);
  m->setTitle(f.ctx, "Title", 2.0f);
  m->addItem(f.ctx, "abc", 0.5f, 0);
  m->setFooter(f.ctx, "foot", 1.0f);
  m->setLink(f.ctx, "link", 0.5f, "http://example.invalid/");
  EXPECT_FLOAT_EQ(m->titleLine->getX(), 10);
  // Right alignment keeps a 10-pixel margin: abc is estimated at 12 * 0.5 * 3 = 18 wide, so x is
  // 772; foot at scale 1 is 48 wide.
  EXPECT_FLOAT_EQ(m->items[0]->getX(), 790 - 12 * 0.5f * 3);
  EXPECT_FLOAT_EQ(m->items[0]->getY(), 30);  // counted from the top edge
  EXPECT_FLOAT_EQ(m->footerLine->getX(), 790 - 48);
  // Bottom lines sit their own height above the 10-pixel bottom margin: 20 for the footer at scale
  // 1, 10 for the link at 0.5.
  EXPECT_FLOAT_EQ(m->footerLine->getY(), 590 - 20);
  EXPECT_FLOAT_EQ(m->linkLine->getY(), 590 - 10);
}

TEST(MenuWidget, HiddenItemsKeepTheirRowsAndPositions) {
  MenuFixture f;
  f.ctx.settings.highestWave = 0;
  auto m = centredMenu(f, 40);
  m->addItem(f.ctx, "Arcade", 0.8f, 0);
  m->addItem(f.ctx, "Extend", 0.8f, 10);
  m->addItem(f.ctx, "Survival", 0.8f, 40);
  m->addItem(f.ctx, "Back", 0.8f, 0);
  const float firstRow = m->items[0]->getY();
  // Back keeps its fourth row although a row above it is hidden.
  EXPECT_FLOAT_EQ(m->items[3]->getY(), firstRow + 3 * 40);
  EXPECT_TRUE(m->items[1]->isHidden());

  // The hidden row ignores the pointer; "Back" still counts as position 4.
  f.pointAt(m->items[1]->getX() + 2, m->items[1]->getY() + 2);
  EXPECT_EQ(m->hoverIndex(f.ctx), 0);
  f.pointAt(m->items[3]->getX() + 2, m->items[3]->getY() + 2);
  EXPECT_EQ(m->hoverIndex(f.ctx), 4);

  // Nothing hidden is drawn.
  m->draw(f.ctx);
  for (const DrawRecord& r : f.gfx().currentFrame()) EXPECT_NE(r.text, "Extend");

  f.ctx.settings.highestWave = 10;
  // A row is shown once highestWave reaches its level: 10 opens Extend but not Survival at 40.
  m->reveal(f.ctx);
  EXPECT_FALSE(m->items[1]->isHidden());
  EXPECT_TRUE(m->items[2]->isHidden());
  f.pointAt(m->items[1]->getX() + 2, m->items[1]->getY() + 2);
  EXPECT_EQ(m->hoverIndex(f.ctx), 2);
  f.ctx.settings.highestWave = 0;
  m->reveal(f.ctx);  // reveal never hides
  EXPECT_FALSE(m->items[1]->isHidden());
}

TEST(MenuWidget, HoverIndexStopsAtTheFirstMatch) {
  MenuFixture f;
  auto m = centredMenu(f, 10);  // rows 10 px apart, text 32 px high: rectangles overlap
  m->addItem(f.ctx, "one", 1.0f, 0);
  m->addItem(f.ctx, "two", 1.0f, 0);
  m->addItem(f.ctx, "six", 1.0f, 0);
  // Rows 10 pixels apart with 32-pixel text make the first item's rectangle cover this point too,
  // and it is tested first.
  f.pointAt(m->items[1]->getX() + 1, m->items[1]->getY() + 1);  // inside items 1 and 2
  EXPECT_EQ(m->hoverIndex(f.ctx), 1);
  // The items after the match were not tested and keep their last result.
  m->items[2]->setHovered(true);
  EXPECT_EQ(m->hoverIndex(f.ctx), 1);
  EXPECT_TRUE(m->items[2]->isHovered());

  // A hidden item neither matches nor changes its flag.
  m->items[0]->setHidden(true);
  m->items[0]->setHovered(true);
  // With the first item hidden, the same point now matches position 2.
  EXPECT_EQ(m->hoverIndex(f.ctx), 2);
  EXPECT_TRUE(m->items[0]->isHovered());

  f.pointAt(0, 0);
  EXPECT_EQ(m->hoverIndex(f.ctx), 0);
}

TEST(MenuWidget, RelayoutUndoesShiftDownAndFollowsTheNewDisplay) {
  MenuFixture f;
  auto m = centredMenu(f, 40 * f.ctx.scaleY);
  m->addItem(f.ctx, "Play", 0.8f, 0);
  m->addItem(f.ctx, "End", 0.8f, 0);
  const float title = m->titleLine->getY(), y1 = m->items[0]->getY(), y2 = m->items[1]->getY();
  const float x1 = m->items[0]->getX();
  m->shiftDown(160);
  EXPECT_FLOAT_EQ(m->items[1]->getY(), y2 + 160);
  m->shiftDown(160);  // relative: twice the value
  EXPECT_FLOAT_EQ(m->titleLine->getY(), title + 320);
  EXPECT_FLOAT_EQ(m->items[0]->getY(), y1 + 320);
  // relayout puts every line back at its built position, dropping both shifts.
  m->relayout(f.ctx);
  EXPECT_FLOAT_EQ(m->titleLine->getY(), title);
  EXPECT_FLOAT_EQ(m->items[0]->getY(), y1);
  EXPECT_FLOAT_EQ(m->items[1]->getY(), y2);
  EXPECT_EQ(m->itemCount, 2);

  // A smaller display: the pitch shrinks with the height, centring follows the width.
  f.ctx.screenWidth = 800;
  f.ctx.screenHeight = 600;
  m->relayout(f.ctx);
  // The pitch was 40 * 1.6 = 64 at 768 high and scales with height to 50 at 600; centring moves
  // left by (1024 - 800) / 2 = 112.
  const float pitch = 600 / (768 / (40 * 1.6f));
  EXPECT_NEAR(m->items[1]->getY() - m->items[0]->getY(), pitch, 1e-3);
  EXPECT_FLOAT_EQ(m->items[0]->getX(), x1 - 112);
}

TEST(MenuWidget, ItemPositionsPastTheEndReadTheLastItemAndTextsOutsideAreEmpty) {
  MenuFixture f;
  auto m = centredMenu(f, 40);
  m->addItem(f.ctx, "Play", 1.0f, 0);
  m->addItem(f.ctx, "Longer label", 1.0f, 0);
  m->items[1]->setX(100.9f);
  m->items[1]->setY(200.7f);
  // itemX and itemY take a 0-based index and truncate 100.9 to 100; indexes past the end read the
  // last item, while getItemText is 1-based and gives an empty string outside 1 to itemCount.
  EXPECT_EQ(m->itemX(1), 100);
  EXPECT_EQ(m->itemY(1), 200);
  EXPECT_EQ(m->itemX(2), 100);
  EXPECT_EQ(m->itemY(7), 200);
  EXPECT_EQ(m->getItemText(0), "");
  EXPECT_EQ(m->getItemText(3), "");
  EXPECT_EQ(m->getItemText(2), "Longer label");
  m->setItemText("x", 3);  // no such position
  EXPECT_EQ(m->getItemText(2), "Longer label");

  // A new label is not re-centred until the next relayout.
  const float x = m->items[0]->getX();
  m->setItemText("Play a much longer game", 1);
  EXPECT_FLOAT_EQ(m->items[0]->getX(), x);
  m->relayout(f.ctx);
  EXPECT_LT(m->items[0]->getX(), x);
}

TEST(MenuWidget, MarkerSitsBesideTheHoveredItem) {
  MenuFixture f;
  auto m = centredMenu(f, 40);
  m->addItem(f.ctx, "Play", 0.8f, 0);
  m->addItem(f.ctx, "End", 0.8f, 0);
  f.pointAt(0, 0);
  drawMenuMarker(f.ctx, *m);
  // Nothing is hovered, so no image is drawn.
  EXPECT_TRUE(f.gfx().currentFrame().empty());
  // With items and no hover, the marker's draw state is still left set.
  EXPECT_FLOAT_EQ(f.gfx().state().rotation, -90);
  EXPECT_FLOAT_EQ(f.gfx().state().scaleX, 1.6f / 1.5f);

  f.pointAt(m->items[1]->getX() + 1, m->items[1]->getY() + 1);
  drawMenuMarker(f.ctx, *m);
  ASSERT_EQ(f.gfx().currentFrame().size(), 1u);
  const DrawRecord& r = f.gfx().currentFrame()[0];
  EXPECT_EQ(r.image, f.ctx.image(Img::Blueflat));
  // Hovering the second item places the marker 10 * 1.6 left of its position and 5 * 1.6 below it.
  EXPECT_FLOAT_EQ(r.x, m->itemX(1) - 10 * 1.6f);
  EXPECT_FLOAT_EQ(r.y, m->itemY(1) + 5 * 1.6f);
}

TEST(MenuWidget, PointerTurnsAlongTheMovementAndPointsDownWhenStill) {
  MenuFixture f;
  MenuPointer p;
  f.pointAt(300, 300);
  p.sample(f.ctx);
  p.draw(f.ctx);
  // With no movement since the sample, the pointer is drawn at 180 degrees.
  EXPECT_FLOAT_EQ(f.gfx().currentFrame().back().state.rotation, 180);
  f.pointAt(400, 300);  // moved right: points back to the left
  p.draw(f.ctx);
  const DrawRecord& r = f.gfx().currentFrame().back();
  // A move of 100 pixels to the right turns it to -90.
  EXPECT_NEAR(r.state.rotation, -90, 1e-3);
  EXPECT_FLOAT_EQ(r.x, 400);
  EXPECT_FLOAT_EQ(r.state.scaleX, 1.6f);
}

TEST(MenuWidget, LinkLineOpensItsAddressOnClickAndAMenuWithoutLinkKeepsTheClick) {
  MenuFixture f;
  auto m = centredMenu(f, 40);
  m->setLink(f.ctx, "visit", 1.0f, "http://example.invalid/");
  f.clickAt(m->linkLine->getX() + 1, m->linkLine->getY() + 1);
  m->draw(f.ctx);
  // draw() handles the click on the link line and passes its address to the backend.
  ASSERT_EQ(f.backend.openedUrls.size(), 1u);
  EXPECT_EQ(f.backend.openedUrls[0], "http://example.invalid/");

  auto plain = centredMenu(f, 40);
  f.clickAt(plain->linkLine->getX(), plain->linkLine->getY() + 1);
  plain->draw(f.ctx);
  EXPECT_EQ(f.backend.openedUrls.size(), 1u);
  // A menu with no link opens nothing and leaves the press counted.
  EXPECT_EQ(f.input.mouseHit(1), 1);
}

TEST(MenuWidget, ItemsDrawWithTheirOwnScaleAndColourOverTheCallersAlpha) {
  MenuFixture f;
  auto m = centredMenu(f, 40);
  m->addItem(f.ctx, "Play", 0.8f, 0);
  m->setColours(10, 20, 30);
  m->setHoverColours(200, 0, 0);
  f.gfx().setAlpha(0.8f);
  f.gfx().setBlend(kBlendAdditive);
  f.pointAt(m->items[0]->getX() + 1, m->items[0]->getY() + 1);
  m->hoverIndex(f.ctx);
  m->draw(f.ctx);
  const DrawRecord& r = f.gfx().currentFrame().back();
  EXPECT_EQ(r.text, "Play");
  // The item is drawn with alpha blending whatever blend was set, yet the caller's alpha of 0.8
  // carries through, along with the hover colour and the item's 0.8 scale.
  EXPECT_EQ(r.state.blend, kBlendAlpha);
  EXPECT_FLOAT_EQ(r.state.alpha, 0.8f);
  EXPECT_EQ(r.state.r, 200);
  EXPECT_FLOAT_EQ(r.state.scaleY, 0.8f);
}

}  // namespace
}  // namespace zen
