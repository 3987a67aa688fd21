/*
 * Finds out whether a window manager runs, for SDL windows on X11 only, by reading the check
 * property on the root window through Xlib. Any other subsystem, or an SDL query that fails,
 * counts as managed.
 */
#include "platform/sdl/WindowManager.h"

#include <SDL2/SDL_syswm.h>

namespace zen {

bool windowManagerRunning(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // Window managers following the desktop conventions keep this property on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // With only_if_exists set to True, Xlib gives None when no client ever named the atom, so no
  // window manager can have set it.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &remaining, &data);
  // Exactly one item of type WINDOW must come back; a missing or differently typed property counts
  // as no window manager.
  const bool announced = status == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return announced;
}

}  // namespace zen
