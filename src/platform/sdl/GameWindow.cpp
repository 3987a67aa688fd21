/*
 * Drives one SDL window that is created hidden and shown only by open. open sizes the window to
 * the canvas and then either centres it as a bordered window or has it cover the display.
 * fitCanvas gives the largest centred rectangle with the canvas's proportions that fits a window
 * size. windowToCanvas uses that rectangle to map window positions back to canvas pixels, relying
 * on the canvas size that open stored.
 */
#include "platform/sdl/GameWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/WindowManager.h"

namespace zen {

// Created hidden at 640x480 with the caller's extra flags; gives null when SDL cannot make a
// window. The cursor setting is global to SDL, not tied to this window.
std::unique_ptr<GameWindow> GameWindow::create(Uint32 extraFlags) {
  SDL_Window* w =
      SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_HIDDEN | extraFlags);
  if (!w) return nullptr;
  SDL_ShowCursor(SDL_DISABLE);
  return std::unique_ptr<GameWindow>(new GameWindow(w));
}

GameWindow::~GameWindow() { SDL_DestroyWindow(window_); }

bool GameWindow::open(int width, int height, int depth) {
  // A non-zero depth asks for full screen; if that cannot be entered, open fails before the window
  // is shown or the canvas size is stored.
  fullscreen_ = depth != 0;
  SDL_SetWindowSize(window_, width, height);
  if (fullscreen_) {
    if (!enterFullscreen()) {
      fullscreen_ = false;
      return false;
    }
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  canvasWidth_ = width;
  canvasHeight_ = height;
  SDL_SetWindowTitle(window_, title_.c_str());
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

bool GameWindow::enterFullscreen() {
  // With a window manager running, SDL's desktop full screen is used and its result decides
  // success.
  if (windowManagerRunning(window_)) return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  // Nobody would answer SDL's request: cover the display with a plain window instead.
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // A negative index means SDL could not tell which display holds the window, so the first one is
  // used.
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return false;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  return true;
}

void GameWindow::close() {
  if (fullscreen_) SDL_SetWindowFullscreen(window_, 0);
  fullscreen_ = false;
  SDL_HideWindow(window_);
}

void GameWindow::setTitle(std::string_view title) {
  title_ = title;
  SDL_SetWindowTitle(window_, title_.c_str());
}

std::vector<DisplayModeInfo> GameWindow::displayModes() const {
  std::vector<DisplayModeInfo> out;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) display = 0;
  const int n = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
    out.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
  }
  // Some X servers list no modes at times; the desktop's own mode is always there.
  SDL_DisplayMode desktop;
  if (out.empty() && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
    out.push_back({desktop.w, desktop.h, static_cast<int>(SDL_BITSPERPIXEL(desktop.format)), desktop.refresh_rate});
  return out;
}

bool GameWindow::displayAt60Hz() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Only a reported rate of exactly 60 counts; a failed query or an unknown rate gives false.
  return SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate == 60;
}

// The same size gives the canvas as it is; otherwise the canvas is scaled by the smaller ratio and
// centred. E.g. 640x480 in 1920x1080 scales by 2.25 to 1440x1080 at x 240, y 0.
SDL_Rect GameWindow::fitCanvas(int outerW, int outerH) const {
  if (outerW == canvasWidth_ && outerH == canvasHeight_) return {0, 0, canvasWidth_, canvasHeight_};
  const double scale =
      std::min(static_cast<double>(outerW) / canvasWidth_, static_cast<double>(outerH) / canvasHeight_);
  SDL_Rect r;
  r.w = std::max(1, static_cast<int>(std::lround(canvasWidth_ * scale)));
  r.h = std::max(1, static_cast<int>(std::lround(canvasHeight_ * scale)));
  r.x = (outerW - r.w) / 2;
  r.y = (outerH - r.h) / 2;
  return r;
}

void GameWindow::windowToCanvas(int wx, int wy, int* cx, int* cy) const {
  // With no canvas size yet, fitCanvas would divide by zero, so positions pass through unchanged.
  if (canvasWidth_ <= 0 || canvasHeight_ <= 0) {
    *cx = wx;
    *cy = wy;
    return;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A window size reported as zero falls back to the canvas size. Positions in the bars beside the
  // picture clamp to the edge: wx 100 in the example above gives floor(-140 / 2.25) = -63, which
  // becomes 0.
  const SDL_Rect r = fitCanvas(ww > 0 ? ww : canvasWidth_, wh > 0 ? wh : canvasHeight_);
  *cx = std::clamp(static_cast<int>(std::floor((wx - r.x) * static_cast<double>(canvasWidth_) / r.w)), 0,
                   canvasWidth_ - 1);
  *cy = std::clamp(static_cast<int>(std::floor((wy - r.y) * static_cast<double>(canvasHeight_) / r.h)), 0,
                   canvasHeight_ - 1);
}

}  // namespace zen
