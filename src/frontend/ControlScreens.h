#pragma once
// The key and joystick configuration screens. They are not menus: the keys and joystick menus
// call them every frame to draw boxes and values into their empty rows.
#include <optional>

#include "core/GameContext.h"
#include "core/Screen.h"

namespace zen {

// Boxes for the six keys. A click on one gives the box back: the menu's owner puts a
// KeyCaptureScreen on top and hands its key to assignKey, then asks clickedKeyBox for the boxes
// after it, as the click test goes on once the key is in.
std::optional<int> keyConfigScreen(GameContext& ctx);
std::optional<int> clickedKeyBox(GameContext& ctx, int from);
void assignKey(GameContext& ctx, int box, int code);

// Waits for the next key press while frames go on ending, so the window still answers its close
// button; leaves with the lowest key code hit.
class KeyCaptureScreen : public Screen {
 public:
  Next step(GameContext& ctx) override;
  Next afterFrame(GameContext& ctx) override;

 private:
  bool keysFlushed_ = false;
};

// Axis labels, previews and button boxes for joystick joyPort; joystickCount as counted by the caller.
void joystickConfigScreen(GameContext& ctx, int joystickCount);

}  // namespace zen
