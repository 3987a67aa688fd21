#pragma once
// The game's one window, whichever renderer fills it: its size and full-screen state, title,
// hidden cursor, the display's modes, and where the canvas sits in it (letterboxed when the
// window is not the canvas size).
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace zen {

class GameWindow {
 public:
  // A hidden window; extraFlags adds e.g. SDL_WINDOW_OPENGL. nullptr when SDL cannot make one.
  static std::unique_ptr<GameWindow> create(Uint32 extraFlags);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Shows the window for a canvas of width x height: a window of that size (depth 0) or the
  // whole display (the desktop keeps its mode). False when full screen cannot be had.
  bool open(int width, int height, int depth);
  void close();
  bool fullscreen() const { return fullscreen_; }
  void setTitle(std::string_view title);
  std::vector<DisplayModeInfo> displayModes() const;
  // Whether the display refreshes at the game's 60 Hz, so vsync can pace it.
  bool displayAt60Hz() const;

  // Where the canvas goes in a drawable of outerW x outerH: the largest centred rectangle of
  // the canvas's shape, or the whole drawable when it is the canvas size.
  SDL_Rect fitCanvas(int outerW, int outerH) const;
  // Window coordinates to canvas pixels (undoes the letterbox), clamped to the canvas.
  void windowToCanvas(int wx, int wy, int* cx, int* cy) const;

  SDL_Window* sdl() const { return window_; }

 private:
  explicit GameWindow(SDL_Window* window) : window_(window) {}
  // Covers the display; false when it cannot.
  bool enterFullscreen();

  SDL_Window* window_;
  std::string title_;
  bool fullscreen_ = false;
  int canvasWidth_ = 0, canvasHeight_ = 0;
};

}  // namespace zen
