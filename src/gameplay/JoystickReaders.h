#pragma once
// Reading the joystick through the axes named in the settings.
#include <string_view>

namespace zen {

struct GameContext;

// Axis "joyX", "joyY", "joyZ", "joyR", "joyU" or "joyV" (case-sensitive) of joystick joyPort, -1..1;
// any other name reads 0.
float joyAxisValue(const GameContext& ctx, std::string_view name);
// Movement axes, no dead zone.
float joyMoveX(const GameContext& ctx);
float joyMoveY(const GameContext& ctx);
// Bearing of the aiming stick; 0 while both aiming axes are inside the dead zone
// (joyThreshold / 10). A stick pushed straight up also gives 0.
float joyFireBearing(const GameContext& ctx);

}  // namespace zen
