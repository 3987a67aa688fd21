#pragma once
// Labels that show a state: how each is built from the settings and what a click turns it into.
// A click reads the label back and compares it with known texts, so the label is the state.
#include <string>
#include <vector>

#include "core/Settings.h"

namespace zen {

struct LabelChange {
  std::string label;
  int value = 0;
};

// Two-way switch: the label equal to `whenEqual` turns into `equalLabel`, anything else into `otherLabel`.
struct LabelToggle {
  const char* whenEqual;
  const char* equalLabel;
  int equalValue;
  const char* otherLabel;
  int otherValue;
  LabelChange click(const std::string& label) const;
};

inline constexpr LabelToggle kMusicToggle{"Music ON", "Music OFF", 0, "Music ON", 1};
inline constexpr LabelToggle kSoundToggle{"Sound ON", "Sound OFF", 0, "Sound ON", 1};
inline constexpr LabelToggle kShrapnelToggle{"Shrapnel OFF", "Shrapnel ON", 1, "Shrapnel OFF", 0};
inline constexpr LabelToggle kFpsCountToggle{"FPS Count OFF", "FPS Count ON", 1, "FPS Count OFF", 0};
inline constexpr LabelToggle kWindowToggle{"Fullscreen", "Windowed", 0, "Fullscreen", 32};
inline constexpr LabelToggle kTurboToggle{"Turbo Mode OFF", "Turbo Mode ON", 1, "Turbo Mode OFF", 0};
inline constexpr LabelToggle kJoyTypeToggle{"Joystick Type: Dual-Analog", "Joystick Type: Digital", 0,
                                            "Joystick Type: Dual-Analog", 1};

// Cycle through known labels; an unknown label starts the cycle again at its first step.
struct LabelCycle {
  struct Step {
    const char* from;
    const char* to;
    int value;
  };
  std::vector<Step> steps;
  Step fallback;
  LabelChange click(const std::string& label) const;
};

const LabelCycle& difficultyCycle();
const LabelCycle& controlSchemeCycle();

std::string musicLabel(int musicOn);
std::string soundLabel(int soundOn);
std::string shrapnelLabel(int shrapnelOn);
std::string fpsCountLabel(int fpsCounterOn);
std::string windowLabel(int depth);
std::string controlSchemeLabel(int scheme);
std::string joyTypeLabel(int dualAnalog);
std::string autoFireBuildLabel(int autoFire);
// After a click the entry is spelt differently from its build label.
std::string autoFireClickLabel(int autoFire);

// Mouse buttons 1..3 each carry one of three roles in their label.
enum class MouseRole { Shoot, Suicide, Pause };
std::string mouseButtonLabel(int button, MouseRole role);
std::string mouseButtonBuildLabel(int button, const Settings& s);
struct MouseRoleChange {
  std::string label;
  MouseRole role;
};
MouseRoleChange cycleMouseRole(int button, const std::string& label);
// Gives the role to the button; the button that held it before keeps its label.
void applyMouseRole(Settings& s, int button, MouseRole role);

float nextJoyThreshold(float value);
int nextJoyModifier(int value);
int nextJoyPort(int value);
std::string joyThresholdLabel(float value);
std::string joyModifierLabel(int value);
std::string joyPortLabel(int value);

}  // namespace zen
