// Makes the X server look managed (or not) to the game's window-manager check. Kept apart from
// the tests because Xlib's macros clash with GoogleTest's names.
#pragma once

#include <SDL.h>

namespace zen {

// Sets or removes the root window's window-manager announcement, naming `window` as the
// manager. False when the window is not on X11.
bool announceWindowManager(SDL_Window* window, bool announce);

}  // namespace zen
