/*
 * Gets the window's X11 handles from SDL, then reads one shown pixel back through a 1 x 1
 * XGetImage, keeping only its low 24 bits.
 */
#include "platform/sdl/ScreenReader.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace zen {

bool readShownPixel(SDL_Window* window, int x, int y, uint32_t* rgb) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  // Waits until the server has handled earlier requests, so the read sees the last present.
  XSync(d, False);
  XImage* image = XGetImage(d, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  *rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return true;
}

}  // namespace zen
