/*
 * Turns the platform's list of display modes into the graphics menu's choices, keeps track of
 * which one is selected, and re-opens the display when the player applies a choice. build fills
 * the list and selects the current size, selectNext cycles through the list, and apply writes the
 * selection into the settings before handing over to reopenDisplay. reopenDisplay opens the new
 * display, goes back to the old one if that fails, then refreshes the scale, projection, font and
 * menu layout.
 */
#include "shell/DisplayModes.h"

#include "shell/AssetLoader.h"

namespace zen {

std::vector<graphicMode> listDisplayModes(const std::vector<DisplayModeInfo>& platformModes, int screenDepth) {
  std::vector<graphicMode> out;
  int prevHeight = 0;
  for (const DisplayModeInfo& m : platformModes) {
    // Example: a platform listing 1024 x 768 at 16 and then at 32 bits gives one entry. prevHeight
    // is updated for every mode, skipped or not, so even a 640 x 480 entry counts as the previous
    // height for the mode after it.
    if (m.width >= 800 && m.height >= 600 && m.height != prevHeight) {
      graphicMode g;
      g.setWidth(m.width);
      g.setHeight(m.height);
      g.setDepth(screenDepth);
      out.push_back(g);
    }
    prevHeight = m.height;
  }
  return out;
}

void DisplayModes::build(GameContext& ctx) {
  const Settings& s = ctx.settings;
  displayModes_ = listDisplayModes(ctx.gfx.displayModes(), s.screenDepth);
  selectedIndex_ = -1;
  for (size_t i = 0; i < displayModes_.size(); ++i) {
    // Only width and height are compared, and the depth is then taken from the settings, so depth
    // never affects which entry is selected.
    if (displayModes_[i].getWidth() == s.screenWidth && displayModes_[i].getHeight() == s.screenHeight) {
      selectedIndex_ = static_cast<int>(i);
      break;
    }
  }
  if (selectedIndex_ >= 0) {
    selectedMode_ = displayModes_[selectedIndex_];
  } else {
    // Not offered: keep the size the display really has, so "Apply" never sets a size nobody chose.
    selectedMode_ = graphicMode{};
    selectedMode_.setWidth(ctx.screenWidth);
    selectedMode_.setHeight(ctx.screenHeight);
  }
  selectedMode_.setDepth(s.screenDepth);
}

std::string DisplayModes::selectedLabel() const {
  return std::to_string(selectedMode_.getWidth()) + "*" + std::to_string(selectedMode_.getHeight());
}

std::string DisplayModes::selectNext() {
  if (!displayModes_.empty()) {
    // From -1 (the current size is not listed), the first press lands on index 0. With three
    // modes, index 2 wraps to 0.
    selectedIndex_ = (selectedIndex_ + 1) % static_cast<int>(displayModes_.size());
    selectedMode_ = displayModes_[selectedIndex_];
  }
  return selectedLabel();
}

void DisplayModes::apply(GameContext& ctx, int pendingDepth, const std::function<void()>& relayoutMenus) {
  // This is read before the settings change, so reopenDisplay can put it back if the new display
  // cannot be opened.
  const int previousDepth = ctx.settings.screenDepth;
  ctx.settings.screenWidth = selectedMode_.getWidth();
  ctx.settings.screenHeight = selectedMode_.getHeight();
  ctx.settings.screenDepth = pendingDepth;
  reopenDisplay(ctx, relayoutMenus, previousDepth);
}

void reopenDisplay(GameContext& ctx, const std::function<void()>& relayoutMenus, int previousDepth) {
  Settings& s = ctx.settings;
  // The requested values reach the disk before the old display closes. The save at the end records
  // what was really opened, which after a fallback is the old size and depth.
  ctx.saveSettings();
  const int oldWidth = ctx.screenWidth, oldHeight = ctx.screenHeight;
  ctx.gfx.closeDisplay();
  if (ctx.gfx.openDisplay(s.screenWidth, s.screenHeight, s.screenDepth)) {
    ctx.screenWidth = s.screenWidth;
    ctx.screenHeight = s.screenHeight;
  } else {
    // A display that cannot be opened would leave the player with nothing: keep the old one.
    ctx.trace().event("displayReopenFailed", JsonObject().set("width", s.screenWidth).set("height", s.screenHeight));
    s.screenWidth = oldWidth;
    s.screenHeight = oldHeight;
    s.screenDepth = previousDepth;
    // The old size is tried again at its old depth and then as a window (depth 0). The result of
    // the last attempt is not checked, and the context keeps the old size either way.
    if (!ctx.gfx.openDisplay(oldWidth, oldHeight, previousDepth)) ctx.gfx.openDisplay(oldWidth, oldHeight, 0);
    ctx.screenWidth = oldWidth;
    ctx.screenHeight = oldHeight;
  }
  // Scale and projection are recomputed only after ctx.screenWidth and ctx.screenHeight hold the
  // size actually opened.
  ctx.computeScale();
  ctx.computeProjection();
  loadMainFont(ctx);
  if (relayoutMenus) relayoutMenus();
  ctx.saveSettings();
  ctx.trace().event(
      "displayReopened",
      JsonObject().set("width", ctx.screenWidth).set("height", ctx.screenHeight).set("depth", s.screenDepth));
}

}  // namespace zen
