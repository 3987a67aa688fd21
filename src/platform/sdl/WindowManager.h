// Whether a window manager looks after the window's screen.
//
// SDL asks the window manager for full screen and then waits up to 100 ms for the answer; on an
// X server without one (a bare X session, Xvfb) nobody answers, so the caller places the window
// over the display itself instead.
#pragma once

#include <SDL2/SDL.h>

namespace zen {

// True unless the window is on X11 and no window manager announces itself on the root window.
bool windowManagerRunning(SDL_Window* window);

}  // namespace zen
