/*
 * Sets or deletes the root window's _NET_SUPPORTING_WM_CHECK property through the X display SDL
 * already holds. XSync makes the change reach the server before the caller looks for a window
 * manager.
 */
#include "platform/sdl/FakeWindowManager.h"

#include <SDL_syswm.h>

namespace zen {

bool announceWindowManager(SDL_Window* window, bool announce) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo requires the version field filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  if (announce) {
    const ::Window self = info.info.x11.window;
    XChangeProperty(d, DefaultRootWindow(d), check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
  } else {
    XDeleteProperty(d, DefaultRootWindow(d), check);
  }
  XSync(d, False);
  return true;
}

}  // namespace zen
