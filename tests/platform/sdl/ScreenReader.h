// Reads back what the X server shows in a window, to check a present reached the screen. Kept
// apart from the tests because Xlib's macros clash with GoogleTest's names.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace zen {

// The window's pixel at (x, y) as 0x00RRGGBB; false when the window is not on X11. The point
// must be on the screen as well as in the window.
bool readShownPixel(SDL_Window* window, int x, int y, uint32_t* rgb);

}  // namespace zen
