#pragma once
// The player's choices kept between runs: one value per line, identified by line number.
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyCodes.h"

namespace zen {

// Settings::controlScheme, as the settings file stores it.
struct ControlScheme {
  static constexpr int KeyboardAndMouse = 0;
  static constexpr int KeyboardOnly = 1;
  static constexpr int Joystick = 2;
};

struct Settings {
  int soundOn = 1;
  int musicOn = 1;
  int autoFire = 1;
  int shrapnelOn = 0;
  int fpsCounterOn = 0;
  int controlScheme = ControlScheme::KeyboardAndMouse;
  int spareFlag = 1;
  int keyUp = vk::W;
  int keyDown = vk::S;
  int keyLeft = vk::A;
  int keyRight = vk::D;
  int joyFireUpButton = 1;
  int joyFireDownButton = 2;
  int joyFireLeftButton = 3;
  int joyFireRightButton = 4;
  int highestWave = 0;
  int joyModifier = 1;
  int joyPort = 0;
  std::string joyMoveXAxis = "joyX";
  std::string joyMoveYAxis = "joyY";
  std::string joyFireXAxis = "joyZ";
  std::string joyFireYAxis = "joyR";
  int joySuicideButton = 5;
  int keySuicide = vk::C;
  int joyPauseButton = 6;
  int joyDualAnalog = 1;
  int screenWidth = 1024;
  int screenHeight = 768;
  int screenDepth = 32;  // 0 = window
  int mouseShootButton = 1;
  int mouseSuicideButton = 2;
  int mousePauseButton = 3;
  int keyLockFire = vk::Space;
  float joyThreshold = 2.0f;

  // Only 1 switches them on; any other number a hand-edited file holds means off.
  bool playsSounds() const { return soundOn == 1; }
  bool playsMusic() const { return musicOn == 1; }
};

inline constexpr int kSettingsLinesWritten = 46;
inline constexpr int kSettingsLinesRead = 43;

// Integer line: optional sign, then "%" binary, "$" hex or decimal digits; junk stops it; nothing gives 0.
int parseSettingInt(std::string_view line);
// Decimal real prefix (sign, digits, point, exponent); nothing valid gives 0.
float parseSettingReal(std::string_view line);
// Nine significant digits, point and trailing zeros always shown: 2 -> "2.00000000".
std::string formatSettingReal(float value);

// Splits raw file bytes into at most maxLines lines: LF or NUL ends a line, CR is dropped anywhere,
// a read past the end yields an empty line.
std::vector<std::string> readSettingLines(std::string_view bytes, int maxLines);

// Lines 1..34 as read (missing lines behave as empty).
Settings settingsFromLines(const std::vector<std::string>& lines);
// The whole file, 46 CR LF terminated lines. firstStart writes the defaults file made when none exists.
std::string settingsFileText(const Settings& s, bool firstStart = false);

}  // namespace zen
