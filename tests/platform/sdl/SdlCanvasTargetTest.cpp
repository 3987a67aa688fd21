// The CPU renderer's window: the canvas reaches the screen as drawn, letterboxed when the window
// is not the canvas size, and keeps its picture when it has to leave the window surface.
#include <gtest/gtest.h>

#include "platform/sdl/FakeWindowManager.h"
#include "platform/sdl/ScreenReader.h"
#include "platform/sdl/SdlCanvasTarget.h"
#include "platform/sdl/WindowManager.h"

namespace zen {
namespace {

class SdlCanvas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) target_ = SdlCanvasTarget::create();
  }
  static void TearDownTestSuite() {
    target_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override { ASSERT_NE(target_, nullptr) << "no display: run under tests/with-xvfb.sh"; }

  // Left half red, right half blue, a green top row: every scaling and offset error shows.
  static void drawPattern(int w, int h) {
    CanvasPixel* p = target_->pixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p[static_cast<size_t>(y) * target_->stride() + x] = y == 0 ? 0x00FF00u : x < w / 2 ? 0xFF0000u : 0x0000FFu;
  }
  static uint32_t shown(int x, int y) {
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(readShownPixel(target_->window().sdl(), x, y, &rgb));
    return rgb;
  }
  // Lets the X server and SDL settle a size change made behind the target's back.
  static void resizeWindow(int w, int h) {
    SDL_SetWindowSize(target_->window().sdl(), w, h);
    for (int i = 0; i < 50; ++i) {
      SDL_PumpEvents();
      int ww = 0, wh = 0;
      SDL_GetWindowSize(target_->window().sdl(), &ww, &wh);
      if (ww == w && wh == h) break;
      SDL_Delay(10);
    }
  }

  static inline std::unique_ptr<SdlCanvasTarget> target_;
};

TEST_F(SdlCanvas, AWindowOfTheCanvasSizeShowsTheSurfaceItself) {
  ASSERT_TRUE(target_->open(320, 240, 0));
  EXPECT_TRUE(target_->canvasIsSurface());
  EXPECT_GE(target_->stride(), 320);
  EXPECT_EQ(target_->pixels()[0], 0u) << "a new canvas starts black";
  drawPattern(320, 240);
  target_->show();
  EXPECT_EQ(shown(0, 0), 0x00FF00u);
  EXPECT_EQ(shown(10, 120), 0xFF0000u);
  EXPECT_EQ(shown(319, 239), 0x0000FFu);
  // The picture persists: a second show without drawing shows the same.
  target_->show();
  EXPECT_EQ(shown(159, 100), 0xFF0000u);
}

TEST_F(SdlCanvas, AWindowThatChangesSizeLetterboxesAndKeepsThePicture) {
  ASSERT_TRUE(target_->open(400, 300, 0));
  drawPattern(400, 300);
  target_->show();
  resizeWindow(600, 600);
  target_->show();
  EXPECT_FALSE(target_->canvasIsSurface());
  EXPECT_EQ(target_->stride(), 400);
  // 400 x 300 scaled by 1.5 is 600 x 450, with bars of 75 lines above and below.
  EXPECT_EQ(shown(300, 30), 0u);
  EXPECT_EQ(shown(300, 570), 0u);
  EXPECT_EQ(shown(150, 300), 0xFF0000u);
  EXPECT_EQ(shown(450, 300), 0x0000FFu);
  EXPECT_EQ(target_->pixels()[300 * 400 - 1], 0x0000FFu) << "the canvas moved with its picture";
  int cx = -1, cy = -1;
  target_->window().windowToCanvas(300, 300, &cx, &cy);
  EXPECT_EQ(cx, 200);
  EXPECT_EQ(cy, 150);
}

TEST_F(SdlCanvas, FullScreenScalesTheCanvasOverTheDisplayAndReopensAsAWindow) {
  SDL_Window* window = target_->window().sdl();
  if (!announceWindowManager(window, false)) GTEST_SKIP() << "not on X11";
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  ASSERT_EQ(bounds.w, 1280) << "the expected picture is worked out for the test screen (tests/with-xvfb.sh)";
  ASSERT_EQ(bounds.h, 1024);
  ASSERT_TRUE(target_->open(640, 480, 32));
  EXPECT_FALSE(target_->canvasIsSurface());
  drawPattern(640, 480);
  target_->show();
  // 640 x 480 doubled is 1280 x 960: the full width, with bars of 32 lines above and below.
  // Scaled smoothly, the halves blend only where they meet, a canvas pixel either side of 640.
  EXPECT_EQ(shown(640, 31), 0u);
  EXPECT_EQ(shown(640, 32), 0x00FF00u) << "the canvas's top row";
  EXPECT_EQ(shown(0, 512), 0xFF0000u);
  EXPECT_EQ(shown(636, 512), 0xFF0000u);
  EXPECT_EQ(shown(644, 512), 0x0000FFu);
  EXPECT_EQ(shown(1279, 512), 0x0000FFu);
  EXPECT_EQ(shown(1279, 991), 0x0000FFu);
  EXPECT_EQ(shown(1279, 992), 0u);

  ASSERT_TRUE(target_->open(320, 240, 0));
  EXPECT_TRUE(target_->canvasIsSurface());
  drawPattern(320, 240);
  target_->show();
  EXPECT_EQ(shown(300, 200), 0x0000FFu);
}

}  // namespace
}  // namespace zen
