#pragma once
// Input state by Windows virtual-key code and button number. Back ends and the input script
// feed it events; the game polls it.
#include <array>
#include <deque>
#include <string>

namespace zen {

inline constexpr int kKeyCount = 256;
inline constexpr int kMouseButtons = 4;  // 1..3 used
inline constexpr int kMaxJoysticks = 6;
inline constexpr int kJoyAxes = 6;      // X, Y, Z, R, U, V
inline constexpr int kJoyButtons = 19;  // 0..18

class Input {
 public:
  // --- fed by back ends and scripts ---
  void pressKey(int vk);
  void releaseKey(int vk);
  // The key is held and the keyboard repeats it: one more hit without a new press.
  void repeatKey(int vk);
  void typeChar(int ch);
  void moveMouse(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
  }
  void pressMouse(int button);
  void releaseMouse(int button);
  void setJoystickCount(int n) { joyCount_ = n < 0 ? 0 : n > kMaxJoysticks ? kMaxJoysticks : n; }
  void setJoyAxis(int port, int axis, float value);
  void setJoyButton(int port, int button, bool down);
  void requestClose() { closeRequested_ = true; }
  // Focus lost or a controller unplugged: a game in progress pauses.
  void requestPause() { pauseRequested_ = true; }

  // --- polled by the game ---
  // Number of times the key went down since the last query of that key.
  int keyHit(int vk);
  bool keyDown(int vk) const { return valid(vk) && down_[vk]; }
  // Next typed character, 0 when none.
  int getChar();
  void flushKeys();
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  int mouseHit(int button);
  bool mouseDown(int button) const { return button > 0 && button < kMouseButtons && mouseDown_[button]; }
  void flushMouse() { mouseHits_.fill(0); }
  int joystickCount() const { return joyCount_; }
  float joyAxis(int port, int axis) const;
  bool joyButtonDown(int port, int button) const;
  // Number of presses since the last query of that button.
  int joyButtonHit(int port, int button);
  // First key hit pending (any), 0 when none; consumes it. Used by the key-assignment wait.
  int anyKeyHit();
  bool closeRequested() const { return closeRequested_; }
  bool takePauseRequest() {
    bool p = pauseRequested_;
    pauseRequested_ = false;
    return p;
  }

 private:
  static bool valid(int vk) { return vk > 0 && vk < kKeyCount; }
  std::array<bool, kKeyCount> down_{};
  std::array<int, kKeyCount> hits_{};
  std::deque<int> hitOrder_;
  std::deque<int> chars_;
  int mouseX_ = 0, mouseY_ = 0;
  std::array<int, kMouseButtons> mouseHits_{};
  std::array<bool, kMouseButtons> mouseDown_{};
  int joyCount_ = 0;
  std::array<std::array<float, kJoyAxes>, kMaxJoysticks> axes_{};
  std::array<std::array<bool, kJoyButtons>, kMaxJoysticks> buttons_{};
  std::array<std::array<int, kJoyButtons>, kMaxJoysticks> buttonHits_{};
  bool closeRequested_ = false;
  bool pauseRequested_ = false;
};

}  // namespace zen
