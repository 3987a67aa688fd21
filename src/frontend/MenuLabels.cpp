/*
 * Builds the text of the settings menu items and works out what a click on one changes.
 * LabelToggle and LabelCycle map the label now shown to the next label and its value, so the
 * item's state is read back from its own text. The label builders turn stored setting values into
 * that text, and the next* functions step numeric settings through their rounds.
 */
#include "frontend/MenuLabels.h"

namespace zen {

LabelChange LabelToggle::click(const std::string& label) const {
  // Any label other than whenEqual, however it came to be, takes the other branch.
  if (label == whenEqual) return {equalLabel, equalValue};
  return {otherLabel, otherValue};
}

LabelChange LabelCycle::click(const std::string& label) const {
  // Steps are tried in order. A label that matches none, such as "Controls: Unknown", takes the
  // fallback, whose from field is never compared.
  for (const Step& s : steps)
    if (label == s.from) return {s.to, s.value};
  return {fallback.to, fallback.value};
}

const LabelCycle& difficultyCycle() {
  static const LabelCycle cycle{
      {{"Difficulty: Normal", "Difficulty: Hard", 2}, {"Difficulty: Hard", "Difficulty: Insane", 3}},
      {"", "Difficulty: Normal", 1}};
  return cycle;
}

const LabelCycle& controlSchemeCycle() {
  static const LabelCycle cycle{{{"Keyboard and Mouse", "Keyboard only", ControlScheme::KeyboardOnly},
                                 {"Keyboard only", "Joystick/Gamepad", ControlScheme::Joystick}},
                                {"", "Keyboard and Mouse", ControlScheme::KeyboardAndMouse}};
  return cycle;
}

// Only the value 1 shows as ON, matching playsSounds and playsMusic.
std::string musicLabel(int musicOn) { return musicOn == 1 ? "Music ON" : "Music OFF"; }
std::string soundLabel(int soundOn) { return soundOn == 1 ? "Sound ON" : "Sound OFF"; }
std::string shrapnelLabel(int shrapnelOn) { return shrapnelOn == 1 ? "Shrapnel ON" : "Shrapnel OFF"; }
std::string fpsCountLabel(int fpsCounterOn) { return fpsCounterOn == 1 ? "FPS Count ON" : "FPS Count OFF"; }
std::string windowLabel(int depth) { return depth == 0 ? "Windowed" : "Fullscreen"; }

std::string controlSchemeLabel(int scheme) {
  switch (scheme) {
    case ControlScheme::KeyboardAndMouse:
      return "Keyboard and Mouse";
    case ControlScheme::KeyboardOnly:
      return "Keyboard only";
    case ControlScheme::Joystick:
      return "Joystick/Gamepad";
    default:
      return "Controls: Unknown";  // hand-edited file; a click starts the cycle again
  }
}

std::string joyTypeLabel(int dualAnalog) {
  switch (dualAnalog) {
    case 1:
      return "Joystick Type: Dual-Analog";
    case 0:
      return "Joystick Type: Digital";
    default:
      return "Joystick Type: Unknown";
  }
}

std::string autoFireBuildLabel(int autoFire) { return autoFire == 1 ? "AutoFire ON" : "AutoFire OFF"; }
std::string autoFireClickLabel(int autoFire) { return autoFire == 1 ? "Autofire ON" : "Autofire OFF"; }

std::string mouseButtonLabel(int button, MouseRole role) {
  const std::string head = "Button " + std::to_string(button) + ": ";
  switch (role) {
    case MouseRole::Shoot:
      return head + "Shoot";
    case MouseRole::Suicide:
      return head + "Suicide";
    case MouseRole::Pause:
      return head + "Pause";
  }
  // Reached only when role holds a value outside the three named roles.
  return head;
}

std::string mouseButtonBuildLabel(int button, const Settings& s) {
  // A button holding several roles shows the first one found, in the order Shoot, Suicide, Pause.
  if (s.mouseShootButton == button) return mouseButtonLabel(button, MouseRole::Shoot);
  if (s.mouseSuicideButton == button) return mouseButtonLabel(button, MouseRole::Suicide);
  if (s.mousePauseButton == button) return mouseButtonLabel(button, MouseRole::Pause);
  return "Button " + std::to_string(button) + ": None";
}

// Shoot goes to Suicide, Suicide to Pause, and anything else, "None" included, goes to Shoot.
MouseRoleChange cycleMouseRole(int button, const std::string& label) {
  if (label == mouseButtonLabel(button, MouseRole::Shoot))
    return {mouseButtonLabel(button, MouseRole::Suicide), MouseRole::Suicide};
  if (label == mouseButtonLabel(button, MouseRole::Suicide))
    return {mouseButtonLabel(button, MouseRole::Pause), MouseRole::Pause};
  return {mouseButtonLabel(button, MouseRole::Shoot), MouseRole::Shoot};
}

// Only the field for the new role is written; a role the button held before keeps pointing at it.
// For example, setting button 1 to Suicide leaves mouseShootButton at 1.
void applyMouseRole(Settings& s, int button, MouseRole role) {
  switch (role) {
    case MouseRole::Shoot:
      s.mouseShootButton = button;
      break;
    case MouseRole::Suicide:
      s.mouseSuicideButton = button;
      break;
    case MouseRole::Pause:
      s.mousePauseButton = button;
      break;
  }
}

float nextJoyThreshold(float value) {
  value += 1;
  // It runs 0, 1 and so on up to 5, then wraps to 0; a fractional value such as 2.5 climbs to 5.5
  // and then wraps to 0.
  return value > 5 ? 0.0f : value;
}

int nextJoyModifier(int value) {
  switch (value) {
    case 1:
      return 180;
    case 180:
      return 255;
    case 255:
      return 1;
    default:
      // A value outside the 1, 180, 255 round stays the same, so clicking the item does not move
      // it.
      return value;
  }
}

int nextJoyPort(int value) {
  value += 1;
  // Ports run 0 to 5, then wrap to 0.
  return value > 5 ? 0 : value;
}

std::string joyThresholdLabel(float value) { return "Joystick Threshold: " + formatSettingReal(value); }
std::string joyModifierLabel(int value) { return "Joystick Modifier: " + std::to_string(value); }
std::string joyPortLabel(int value) { return "Joystick Port: " + std::to_string(value); }

}  // namespace zen
