#include "platform/sdl/SdlCanvasTarget.h"

#include <algorithm>
#include <cstring>

namespace zen {

std::unique_ptr<SdlCanvasTarget> SdlCanvasTarget::create() {
  // Must be set before the window's surface is first asked for.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  auto window = GameWindow::create(0);
  if (!window) return nullptr;
  return std::unique_ptr<SdlCanvasTarget>(new SdlCanvasTarget(std::move(window)));
}

bool SdlCanvasTarget::open(int width, int height, int depth) {
  close();
  if (width <= 0 || height <= 0 || !window_->open(width, height, depth)) return false;
  width_ = width;
  height_ = height;
  SDL_Surface* s = window_->fullscreen() ? nullptr : SDL_GetWindowSurface(window_->sdl());
  // The canvas is 0x00RRGGBB: the surface can be it only in that very format and size.
  if (s && s->w == width && s->h == height && s->format->format == SDL_PIXELFORMAT_RGB888 && s->pitch % 4 == 0) {
    surface_ = s;
    canvas_ = static_cast<CanvasPixel*>(s->pixels);
    stride_ = s->pitch / 4;
    for (int y = 0; y < height; ++y) std::fill_n(canvas_ + static_cast<size_t>(y) * stride_, width, 0u);
  } else {
    own_.assign(static_cast<size_t>(width) * height, 0u);
    canvas_ = own_.data();
    stride_ = width;
  }
  open_ = true;
  return true;
}

void SdlCanvasTarget::close() {
  if (open_) window_->close();
  open_ = false;
  surface_ = nullptr;
  canvas_ = nullptr;
  own_.clear();
  own_.shrink_to_fit();
  width_ = height_ = stride_ = 0;
}

void SdlCanvasTarget::leaveSurface() {
  // SDL frees an invalidated surface only when a new one is asked for: its pixels are still
  // readable here.
  own_.resize(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&own_[static_cast<size_t>(y) * width_], canvas_ + static_cast<size_t>(y) * stride_,
                static_cast<size_t>(width_) * sizeof(CanvasPixel));
  surface_ = nullptr;
  canvas_ = own_.data();
  stride_ = width_;
}

void SdlCanvasTarget::show() {
  if (!open_) return;
  const uint64_t t0 = SDL_GetPerformanceCounter();
  if (surface_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->sdl(), &ww, &wh);
    if (ww != width_ || wh != height_ || SDL_UpdateWindowSurface(window_->sdl()) != 0) leaveSurface();
  }
  if (!surface_) showScaled();
  lastShowMs_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlCanvasTarget::showScaled() {
  SDL_Surface* dst = SDL_GetWindowSurface(window_->sdl());
  if (!dst) return;
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(canvas_, width_, height_, 32, stride_ * 4, SDL_PIXELFORMAT_RGB888);
  if (!src) return;
  const SDL_Rect fit = window_->fitCanvas(dst->w, dst->h);
  // The bars around the letterboxed canvas.
  const SDL_Rect bars[4] = {{0, 0, dst->w, fit.y},
                            {0, fit.y + fit.h, dst->w, dst->h - fit.y - fit.h},
                            {0, fit.y, fit.x, fit.h},
                            {fit.x + fit.w, fit.y, dst->w - fit.x - fit.w, fit.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(dst, &bar, SDL_MapRGB(dst->format, 0, 0, 0));
  SDL_Rect to = fit;
  if (fit.w == width_ && fit.h == height_)
    SDL_BlitSurface(src, nullptr, dst, &to);
  else if (dst->format->format == SDL_PIXELFORMAT_RGB888)
    SDL_SoftStretchLinear(src, nullptr, dst, &to);  // smooth, as the GL renderer's scaled blit
  else
    SDL_BlitScaled(src, nullptr, dst, &to);  // another pixel format: converted, nearest pixel
  SDL_FreeSurface(src);
  SDL_UpdateWindowSurface(window_->sdl());
}

}  // namespace zen
