/*
 * Maps the axis names held in the settings to axis indexes of the configured joystick, and derives
 * the move values and the aiming bearing from them.
 */
#include "gameplay/JoystickReaders.h"

#include <array>

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {

float joyAxisValue(const GameContext& ctx, std::string_view name) {
  static constexpr std::array<std::string_view, kJoyAxes> kNames = {"joyX", "joyY", "joyZ", "joyR", "joyU", "joyV"};
  for (int axis = 0; axis < kJoyAxes; ++axis) {
    if (name == kNames[axis]) return ctx.input.joyAxis(ctx.settings.joyPort, axis);
  }
  return 0;
}

float joyMoveX(const GameContext& ctx) { return joyAxisValue(ctx, ctx.settings.joyMoveXAxis); }
float joyMoveY(const GameContext& ctx) { return joyAxisValue(ctx, ctx.settings.joyMoveYAxis); }

float joyFireBearing(const GameContext& ctx) {
  const float a = joyAxisValue(ctx, ctx.settings.joyFireXAxis);
  const float b = joyAxisValue(ctx, ctx.settings.joyFireYAxis);
  // With joyThreshold 3 the dead zone is -0.3 to 0.3 on each aiming axis; the stick must leave it
  // on at least one axis to give a bearing.
  const float d = ctx.settings.joyThreshold / 10;
  if (-d < a && a < d && -d < b && b < d) return 0;
  return pointBearing(0, 0, a, b);
}

}  // namespace zen
