/*
 * Draws text menus and finds the item under the mouse. A stringMenu holds a title, footer and link
 * line plus its items, with unlockLevels kept in step with items. Positions come from the screen
 * size, an alignment mode and the row pitch fixed at Create. Items are addressed by 1-based
 * positions, while itemX and itemY take 0-based indexes. Hover is a rectangle test of the mouse
 * point against each item's scaled text box; menuItemsJson writes the same boxes for traces, and
 * MenuPointer draws the pointer image at the mouse.
 */
#include "frontend/MenuWidget.h"

#include <algorithm>

#include "core/Geometry.h"
#include "core/TextLayout.h"

namespace zen {

std::shared_ptr<stringMenuItem> stringMenuItem::Create(const std::string& text, float x, float y) {
  auto item = std::make_shared<stringMenuItem>();
  item->label = text;
  item->x = x;
  item->y = y;
  return item;
}

// The mouse is a zero-size rectangle tested against the text box, whose width and height are the
// font's measures times the item's scale; a hidden item answers 0 without updating hovered.
int stringMenuItem::updateHover(GameContext& ctx) {
  if (hidden) return 0;
  const Graphics& g = ctx.gfx;
  const float w = static_cast<float>(g.textWidth(label)) * textScaleX;
  const float h = static_cast<float>(g.textHeight(label)) * textScaleY;
  hovered = rectsOverlap(ctx.input.mouseX(), ctx.input.mouseY(), 0, 0, x, y, w, h);
  return hovered ? 1 : 0;
}

void stringMenuItem::draw(GameContext& ctx) {
  if (hidden) return;
  Graphics& g = ctx.gfx;
  g.setBlend(kBlendAlpha);
  // Uses the hovered flag from the last updateHover, so hover must be tested before drawing to
  // show this frame's state.
  const MenuColour& c = hovered ? hoverColour : colour;
  g.setColour(c.r, c.g, c.b);
  g.setScale(textScaleX, textScaleY);
  g.drawText(label, x, y);
}

// Width is ignored. The pitch is stored as rows per screen, so a later screen height scales it:
// height 600 with pitch 40 gives 15 rows, and rowY on a 768-high screen then steps 51.2 pixels.
std::shared_ptr<stringMenu> stringMenu::Create(int /*width*/, int height, int layoutMode, int titleAlign, int itemAlign,
                                               int footerAlign, int linkAlign, float rowPitch) {
  auto m = std::make_shared<stringMenu>();
  m->layoutMode = layoutMode;
  m->titleAlign = titleAlign;
  m->itemAlign = itemAlign;
  m->footerAlign = footerAlign;
  m->linkAlign = linkAlign;
  m->rowsPerScreen = static_cast<float>(height) / rowPitch;
  return m;
}

// Alignment estimates the width from the letter A so labels of equal length line up.
float stringMenu::alignedX(GameContext& ctx, int align, const stringMenuItem& line) const {
  // For example, an A 20 pixels wide, scale 0.5 and "Play" give an estimated width of 40; on an
  // 800-wide screen, centring puts x at 400 - 20 = 380. Unknown align values keep the current x.
  const float estimatedWidth = widthOfA(ctx) * line.textScaleX * static_cast<float>(line.label.size());
  const int w = ctx.screenWidth;
  switch (align) {
    case kAlignLeft:
      return 10.0f;
    case kAlignCentre:
      // w / 2 is integer division, so an odd width loses half a pixel.
      return static_cast<float>(w / 2) - estimatedWidth / 2;
    case kAlignRight:
      return static_cast<float>(w - 10) - estimatedWidth;
    default:
      return line.x;
  }
}

float stringMenu::bottomY(GameContext& ctx, const stringMenuItem& line) const {
  // Ten pixels above the bottom edge, less the scaled height of an A.
  return static_cast<float>(ctx.screenHeight - 10) - static_cast<float>(ctx.gfx.textHeight("A")) * line.textScaleY;
}

// k starts at 1 for the first item, so the first row sits one pitch below the top or below the
// title.
float stringMenu::rowY(GameContext& ctx, int k) const {
  const float pitch = static_cast<float>(ctx.screenHeight) / rowsPerScreen;
  if (layoutMode == kLayoutFromTop) return pitch * static_cast<float>(k);
  // For example, title y 10, an A 32 high and scale 0.75 give (10 + 32) * 0.75 = 31.5. The title
  // must be placed before the items, since this reads its position.
  const float titleBottom = (titleLine->y + static_cast<float>(ctx.gfx.textHeight("A"))) * titleLine->textScaleY;
  return titleBottom + pitch * static_cast<float>(k);
}

void stringMenu::setTitle(GameContext& ctx, const std::string& text, float scale) {
  titleLine->setText(text);
  titleLine->setTextScaleX(scale);
  titleLine->setTextScaleY(scale);
  titleLine->setX(alignedX(ctx, titleAlign, *titleLine));
  titleLine->setY(10);
}

void stringMenu::setFooter(GameContext& ctx, const std::string& text, float scale) {
  footerLine->setText(text);
  footerLine->setTextScaleX(scale);
  footerLine->setTextScaleY(scale);
  footerLine->setX(alignedX(ctx, footerAlign, *footerLine));
  footerLine->setY(bottomY(ctx, *footerLine));
}

void stringMenu::setLink(GameContext& ctx, const std::string& text, float scale, const std::string& url) {
  linkLine->setText(text);
  linkLine->setTextScaleX(scale);
  linkLine->setTextScaleY(scale);
  linkLine->setX(alignedX(ctx, linkAlign, *linkLine));
  linkLine->setY(bottomY(ctx, *linkLine));
  linkUrl = url;
}

// items and unlockLevels grow together, so index i of one matches index i of the other; itemCount
// is raised before rowY, so the first item gets row 1.
void stringMenu::addItem(GameContext& ctx, const std::string& text, float scale, int unlockLevel) {
  auto item = stringMenuItem::Create(text, 0, 0);
  item->setTextScaleX(scale);
  item->setTextScaleY(scale);
  items.push_back(item);
  unlockLevels.push_back(unlockLevel);
  itemCount += 1;
  item->setX(alignedX(ctx, itemAlign, *item));
  item->setY(rowY(ctx, itemCount));
  if (unlockLevel > ctx.settings.highestWave) item->setHidden(true);
}

// Returns the 1-based position of the first item under the mouse, or 0; items after a hit are not
// tested in this call.
int stringMenu::hoverIndex(GameContext& ctx) {
  int n = 0;
  for (auto& item : items) {
    ++n;
    if (item->updateHover(ctx) == 1) return n;
  }
  return 0;
}

// Positions outside 1..size are ignored, and getItemText returns an empty string for them.
void stringMenu::setItemText(const std::string& text, int position) {
  if (position < 1 || position > static_cast<int>(items.size())) return;
  items[position - 1]->setText(text);
}

std::string stringMenu::getItemText(int position) const {
  if (position < 1 || position > static_cast<int>(items.size())) return "";
  return items[position - 1]->getText();
}

// Only items already added get the colour.
void stringMenu::setColours(int r, int g, int b) {
  titleLine->setColour(r, g, b);
  footerLine->setColour(r, g, b);
  linkLine->setColour(r, g, b);
  for (auto& item : items) item->setColour(r, g, b);
}

void stringMenu::setHoverColours(int r, int g, int b) {
  titleLine->setHoverColour(r, g, b);
  footerLine->setHoverColour(r, g, b);
  linkLine->setHoverColour(r, g, b);
  for (auto& item : items) item->setHoverColour(r, g, b);
}

// The link line is not moved.
void stringMenu::shiftDown(int pixels) {
  titleLine->setY(titleLine->getY() + static_cast<float>(pixels));
  footerLine->setY(footerLine->getY() + static_cast<float>(pixels));
  for (auto& item : items) item->setY(item->getY() + static_cast<float>(pixels));
}

void stringMenu::draw(GameContext& ctx) {
  titleLine->draw(ctx);
  footerLine->draw(ctx);
  linkLine->draw(ctx);
  // A menu without a link has an empty line there; it must not swallow clicks.
  if (!linkUrl.empty() && linkLine->updateHover(ctx) == 1 && ctx.input.mouseHit(1) > 0) ctx.backend.openURL(linkUrl);
  for (auto& item : items) item->draw(ctx);
}

// Recomputes every position from the current screen, which drops any earlier shiftDown; the caller
// reapplies its shift.
void stringMenu::relayout(GameContext& ctx) {
  titleLine->setX(alignedX(ctx, titleAlign, *titleLine));
  titleLine->setY(10);
  footerLine->setX(alignedX(ctx, footerAlign, *footerLine));
  footerLine->setY(bottomY(ctx, *footerLine));
  linkLine->setX(alignedX(ctx, linkAlign, *linkLine));
  linkLine->setY(bottomY(ctx, *linkLine));
  itemCount = 0;
  for (auto& item : items) {
    ++itemCount;
    item->setX(alignedX(ctx, itemAlign, *item));
    item->setY(rowY(ctx, itemCount));
  }
}

// index is 0-based and clamped into 0..itemCount-1, so -1 gives the first item and a large index
// gives the last; an empty menu gives 0.
int stringMenu::itemX(int index) const {
  if (items.empty()) return 0;
  const int i = std::min(index, itemCount - 1);
  return static_cast<int>(items[std::max(i, 0)]->getX());
}

int stringMenu::itemY(int index) const {
  if (items.empty()) return 0;
  const int i = std::min(index, itemCount - 1);
  return static_cast<int>(items[std::max(i, 0)]->getY());
}

// Only unhides: rows whose level is above highestWave keep their current hidden flag.
void stringMenu::reveal(const GameContext& ctx) {
  for (size_t i = 0; i < items.size(); ++i)
    if (unlockLevels[i] <= ctx.settings.highestWave) items[i]->setHidden(false);
}

void drawMenu(GameContext& ctx, stringMenu& menu) { menu.draw(ctx); }

// Rotation and scale are set on each pass, but the image is drawn only on the pass that matches
// the hovered position. That gives at most one marker, 10*scaleX left of and 5*scaleY below the
// item's origin, and nothing when no item is hovered.
void drawMenuMarker(GameContext& ctx, stringMenu& menu) {
  Graphics& g = ctx.gfx;
  const int h = menu.hoverIndex(ctx);
  for (int i = 1; i <= menu.itemCount; ++i) {
    g.setRotation(-90);
    g.setScale(ctx.scaleX / 1.5f, ctx.scaleY / 1.5f);
    if (i == h)
      ctx.drawImage(Img::Blueflat, static_cast<float>(menu.itemX(h - 1)) - 10 * ctx.scaleX,
                    static_cast<float>(menu.itemY(h - 1)) + 5 * ctx.scaleY);
  }
}

// Records the mouse position that draw later compares with.
void MenuPointer::sample(const GameContext& ctx) {
  x_ = ctx.input.mouseX();
  y_ = ctx.input.mouseY();
}

void MenuPointer::draw(GameContext& ctx) const {
  Graphics& g = ctx.gfx;
  g.resetDrawState();
  const int mx = ctx.input.mouseX(), my = ctx.input.mouseY();
  // An unmoved mouse gives a rotation of 180; otherwise the rotation is pointBearing from the
  // current to the sampled position.
  g.setRotation(mx == x_ && my == y_ ? 180.0f : pointBearing(mx, my, x_, y_));
  g.setScale(ctx.scaleX, ctx.scaleY);
  ctx.drawImage(Img::Blueflat, static_cast<float>(mx), static_cast<float>(my));
}

// Builds a JSON array of each item's text, position, scaled box size and hidden flag, in item
// order and separated by commas.
std::string menuItemsJson(GameContext& ctx, const stringMenu& menu) {
  std::string out = "[";
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const stringMenuItem& it = *menu.items[i];
    JsonObject o;
    o.set("text", it.label);
    o.set("x", static_cast<double>(it.x));
    o.set("y", static_cast<double>(it.y));
    o.set("w", static_cast<double>(ctx.gfx.textWidth(it.label)) * it.textScaleX);
    o.set("h", static_cast<double>(ctx.gfx.textHeight(it.label)) * it.textScaleY);
    o.set("hidden", it.hidden);
    if (i) out += ",";
    out += o.str();
  }
  return out + "]";
}

}  // namespace zen
