#pragma once
// SDL keyboard scancodes to Windows virtual-key codes, the key codes the game stores and names.
#include <span>

namespace zen {

struct KeyMapping {
  int scancode;  // SDL_Scancode
  int vk;        // Windows virtual-key code
};

// The whole table, one row per physical key.
std::span<const KeyMapping> keyMappings();

// Virtual-key code of an SDL scancode; 0 for keys the game has no code for.
int virtualKeyForScancode(int scancode);

// Left/right Shift, Control and Alt also report the side-independent code (16, 17, 18).
// Returns that code for a sided modifier, 0 for every other key.
int genericVirtualKey(int vk);

}  // namespace zen

namespace zen {

// Joystick button number (0..18) of an SDL game-controller button, -1 for buttons without one.
// The order is the one Windows drivers give common pads: A, B, X, Y, shoulders, Back, Start,
// stick clicks, then Guide, the d-pad and the extra buttons.
int padButtonIndex(int sdlControllerButton);

}  // namespace zen
