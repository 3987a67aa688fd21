/*
 * Keeps keyboard, mouse and joystick state that the backend feeds as events and that the game
 * reads back. Press counts pile up until a *Hit call reads and clears them, while held state
 * follows the events. hitOrder_ keeps keys in the order they were first hit, so anyKeyHit can hand
 * them out oldest first.
 */
#include "platform/Input.h"

#include <algorithm>

namespace zen {

void Input::pressKey(int vk) {
  if (!valid(vk)) return;
  // Only the change from up to down counts as a hit; a press reported again while the key is held
  // adds nothing.
  if (!down_[vk]) {
    ++hits_[vk];
    hitOrder_.push_back(vk);
  }
  down_[vk] = true;
}

void Input::repeatKey(int vk) {
  // Auto-repeat adds hits only while the key is held, and queues the key in hitOrder_ only if it
  // is not queued already.
  if (!valid(vk) || !down_[vk]) return;
  ++hits_[vk];
  if (std::find(hitOrder_.begin(), hitOrder_.end(), vk) == hitOrder_.end()) hitOrder_.push_back(vk);
}

void Input::releaseKey(int vk) {
  if (valid(vk)) down_[vk] = false;
}

void Input::typeChar(int ch) {
  if (ch > 0) chars_.push_back(ch);
}

void Input::pressMouse(int button) {
  // Mouse buttons are numbered from 1; button 0 and anything out of range are ignored.
  if (button <= 0 || button >= kMouseButtons) return;
  ++mouseHits_[button];
  mouseDown_[button] = true;
}

void Input::releaseMouse(int button) {
  if (button > 0 && button < kMouseButtons) mouseDown_[button] = false;
}

void Input::setJoyAxis(int port, int axis, float value) {
  if (port < 0 || port >= kMaxJoysticks || axis < 0 || axis >= kJoyAxes) return;
  axes_[port][axis] = std::clamp(value, -1.0f, 1.0f);
}

void Input::setJoyButton(int port, int button, bool down) {
  if (port < 0 || port >= kMaxJoysticks || button < 0 || button >= kJoyButtons) return;
  // A joystick button counts a hit only on the change from up to down.
  if (down && !buttons_[port][button]) ++buttonHits_[port][button];
  buttons_[port][button] = down;
}

int Input::keyHit(int vk) {
  if (!valid(vk)) return 0;
  int n = hits_[vk];
  hits_[vk] = 0;
  // All queued entries for the key are dropped, so anyKeyHit will not return it again.
  if (n) std::erase(hitOrder_, vk);
  return n;
}

int Input::anyKeyHit() {
  while (!hitOrder_.empty()) {
    int vk = hitOrder_.front();
    hitOrder_.pop_front();
    // Entries whose hits were already read through keyHit are skipped.
    if (hits_[vk] > 0) {
      hits_[vk] = 0;
      std::erase(hitOrder_, vk);
      return vk;
    }
  }
  return 0;
}

int Input::getChar() {
  if (chars_.empty()) return 0;
  int c = chars_.front();
  chars_.pop_front();
  return c;
}

void Input::flushKeys() {
  // Pending hits and typed characters are cleared, but keys held down stay down.
  hits_.fill(0);
  hitOrder_.clear();
  chars_.clear();
}

int Input::mouseHit(int button) {
  if (button <= 0 || button >= kMouseButtons) return 0;
  int n = mouseHits_[button];
  mouseHits_[button] = 0;
  return n;
}

float Input::joyAxis(int port, int axis) const {
  if (port < 0 || port >= kMaxJoysticks || axis < 0 || axis >= kJoyAxes) return 0.0f;
  return axes_[port][axis];
}

bool Input::joyButtonDown(int port, int button) const {
  if (port < 0 || port >= kMaxJoysticks || button < 0 || button >= kJoyButtons) return false;
  return buttons_[port][button];
}

int Input::joyButtonHit(int port, int button) {
  if (port < 0 || port >= kMaxJoysticks || button < 0 || button >= kJoyButtons) return 0;
  int n = buttonHits_[port][button];
  buttonHits_[port][button] = 0;
  return n;
}

}  // namespace zen
