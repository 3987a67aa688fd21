#pragma once
// The one text-menu widget every menu of the game is built from: a title line, a column of
// items and two optional bottom lines. It lays out, hover-tests and draws; its owner acts on clicks.
#include <memory>
#include <string>
#include <vector>

#include "core/GameContext.h"

namespace zen {

inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignCentre = 2;
inline constexpr int kAlignRight = 3;

inline constexpr int kLayoutBelowTitle = 1;
inline constexpr int kLayoutFromTop = 2;

struct MenuColour {
  int r = 255, g = 255, b = 255;
};

class menuItem {
 public:
  virtual ~menuItem() = default;
  virtual void setX(float v) { x = v; }
  virtual void setY(float v) { y = v; }
  virtual void setHidden(bool v) { hidden = v; }
  virtual bool isHidden() const { return hidden; }
  virtual void setHovered(bool v) { hovered = v; }
  virtual void setTextScaleX(float v) { textScaleX = v; }
  virtual void setTextScaleY(float v) { textScaleY = v; }
  virtual void setColour(int r, int g, int b) { colour = {r, g, b}; }
  virtual void setHoverColour(int r, int g, int b) { hoverColour = {r, g, b}; }
  virtual float getX() const { return x; }
  virtual float getY() const { return y; }
  virtual bool isHovered() const { return hovered; }

  float x = 0, y = 0;
  bool hovered = false;
  float textScaleX = 1.0f, textScaleY = 1.0f;
  MenuColour colour{255, 255, 255};
  MenuColour hoverColour{255, 0, 0};
  bool hidden = false;
};

class stringMenuItem : public menuItem {
 public:
  static std::shared_ptr<stringMenuItem> Create(const std::string& text, float x, float y);

  virtual const std::string& getText() const { return label; }
  virtual void setText(const std::string& text) { label = text; }
  // 1 when the pointer is on the label's real text rectangle (edges included). Hidden: 0, unchanged.
  virtual int updateHover(GameContext& ctx);
  virtual void draw(GameContext& ctx);

  std::string label;
};

class stringMenu {
 public:
  static std::shared_ptr<stringMenu> Create(int width, int height, int layoutMode, int titleAlign, int itemAlign,
                                            int footerAlign, int linkAlign, float rowPitch);

  void setTitle(GameContext& ctx, const std::string& text, float scale);
  void setFooter(GameContext& ctx, const std::string& text, float scale);
  void setLink(GameContext& ctx, const std::string& text, float scale, const std::string& url);
  void addItem(GameContext& ctx, const std::string& text, float scale, int unlockLevel);
  // 1-based position of the first item under the pointer; hidden items count but never match. 0: none.
  int hoverIndex(GameContext& ctx);
  void setItemText(const std::string& text, int position);
  std::string getItemText(int position) const;
  void setColours(int r, int g, int b);
  void setHoverColours(int r, int g, int b);
  void shiftDown(int pixels);
  void draw(GameContext& ctx);
  void relayout(GameContext& ctx);
  int itemX(int index) const;
  int itemY(int index) const;
  void reveal(const GameContext& ctx);

  int titleAlign = kAlignCentre, itemAlign = kAlignCentre, footerAlign = kAlignCentre, linkAlign = kAlignCentre;
  int layoutMode = kLayoutBelowTitle;
  std::shared_ptr<stringMenuItem> titleLine = stringMenuItem::Create("", 0, 0);
  std::shared_ptr<stringMenuItem> footerLine = stringMenuItem::Create("", 0, 0);
  std::shared_ptr<stringMenuItem> linkLine = stringMenuItem::Create("", 0, 0);
  std::string linkUrl;
  std::vector<std::shared_ptr<stringMenuItem>> items;
  std::vector<int> unlockLevels;
  int itemCount = 0;
  float rowsPerScreen = 1.0f;

 private:
  float alignedX(GameContext& ctx, int align, const stringMenuItem& line) const;
  float bottomY(GameContext& ctx, const stringMenuItem& line) const;
  float rowY(GameContext& ctx, int k) const;
};

void drawMenu(GameContext& ctx, stringMenu& menu);
// The small turned pointer beside the hovered item.
void drawMenuMarker(GameContext& ctx, stringMenu& menu);

// The game's own mouse pointer: points back along the recent movement, straight down when still.
class MenuPointer {
 public:
  void sample(const GameContext& ctx);
  void draw(GameContext& ctx) const;
  int sampledX() const { return x_; }
  int sampledY() const { return y_; }

 private:
  int x_ = 0, y_ = 0;
};

// The menu's lines as JSON for the trace: [{"text":..,"x":..,"y":..,"w":..,"h":..,"hidden":..},...]
std::string menuItemsJson(GameContext& ctx, const stringMenu& menu);

}  // namespace zen
