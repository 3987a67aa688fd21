#pragma once
// The key and joystick configuration screens. They are not menus: the keys and joystick menus
// call them every frame to draw boxes and values into their empty rows.
#include "core/GameContext.h"

namespace zen {

// Boxes for the six keys; clicking one waits for the next key press and assigns it.
void keyConfigScreen(GameContext& ctx);
// Axis labels, previews and button boxes for joystick joyPort; joystickCount as counted by the caller.
void joystickConfigScreen(GameContext& ctx, int joystickCount);

}  // namespace zen
