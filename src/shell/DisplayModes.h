#pragma once
// The display sizes offered on the graphics menu, and re-opening the display at a new size
// without restarting the program.
#include <functional>
#include <string>
#include <vector>

#include "core/GameContext.h"

namespace zen {

class graphicMode {
 public:
  virtual ~graphicMode() = default;
  virtual int getWidth() const { return width; }
  virtual int getHeight() const { return height; }
  virtual void setWidth(int w) { width = w; }
  virtual void setHeight(int h) { height = h; }
  // Also names the mode: depth 0 is a window.
  virtual void setDepth(int d) {
    depth = d;
    label = d == 0 ? "Windowed" : "Fullscreen";
  }
  virtual const std::string& getLabel() const { return label; }
  virtual int getDepth() const { return depth; }

  int width = 3;
  int height = 3;
  std::string label;
  int depth = 0;
};

// Sizes of at least 800 x 600 in the platform's order; a size whose height equals the height of
// the mode listed just before it is skipped (one entry per size when the platform lists depths).
std::vector<graphicMode> listDisplayModes(const std::vector<DisplayModeInfo>& platformModes, int screenDepth);

class DisplayModes {
 public:
  // Builds the list once and selects the current size. A size not in the list (hand-edited, or
  // below 800 x 600) is selected as a mode of its own, outside the list.
  void build(GameContext& ctx);
  const std::vector<graphicMode>& modes() const { return displayModes_; }
  const graphicMode& selectedMode() const { return selectedMode_; }
  int selectedIndex() const { return selectedIndex_; }  // -1: the current size, not in the list
  // "1024*768"
  std::string selectedLabel() const;
  // The next mode of the list, after the last the first. An empty list keeps the selection.
  std::string selectNext();

  // "Apply": the selected size and the given depth become the settings, then the display re-opens.
  // relayoutMenus is run once the display values and fontMain are up to date.
  void apply(GameContext& ctx, int pendingDepth, const std::function<void()>& relayoutMenus);

 private:
  std::vector<graphicMode> displayModes_;
  graphicMode selectedMode_;
  int selectedIndex_ = -1;
};

// Saves the settings, re-opens the display at the settings' size and depth, brings the display
// values and fontMain up to date, re-lays out the menus and saves again. When the display cannot
// be opened at the new size, the previous size and previousDepth are restored.
void reopenDisplay(GameContext& ctx, const std::function<void()>& relayoutMenus, int previousDepth);

}  // namespace zen
