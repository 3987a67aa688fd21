// Window-system events through the real back end's event pump into the game's input state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Input.h"
#include "platform/sdl/GlGraphics.h"
#include "platform/sdl/SdlBackend.h"

namespace zen {
namespace {

class InputEvents : public ::testing::Test {
 protected:
  // One back end serves the whole suite; it is made once and dropped after the last test, so every
  // test shares its window and event queue.
  static void SetUpTestSuite() { backend_ = makeSdlBackend(); }
  static void TearDownTestSuite() { backend_.reset(); }
  // Each test reopens the display, drains pending events, then resets input_, so no earlier key or
  // focus event leaks into its counts.
  void SetUp() override {
    ASSERT_NE(backend_, nullptr) << "no display: run under xvfb-run";
    ASSERT_TRUE(backend_->graphics().openDisplay(640, 480, 0));
    backend_->pollEvents(input_);  // whatever the window system had queued
    input_ = Input();
  }
  // These helpers push synthetic events onto SDL's queue; nothing reaches input_ until poll() runs
  // the back end's pump.
  void key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer, and the zero-initialised event keeps the last
    // byte as the terminator.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  void button(Uint8 b, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = b;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  void poll() { backend_->pollEvents(input_); }

  static inline std::unique_ptr<Backend> backend_;
  Input input_;
};

TEST_F(InputEvents, KeysArriveAsVirtualKeyCodes) {
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_W, true, true);  // auto-repeat is not a new hit
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_ESCAPE, false);
  poll();
  // Codes follow the virtual-key numbering, where 87 is W and 27 is Escape. A press and a release
  // within one poll still count a hit, and the key is left up.
  EXPECT_TRUE(input_.keyDown(87));
  EXPECT_EQ(input_.keyHit(87), 1);
  EXPECT_EQ(input_.keyHit(27), 1);
  EXPECT_FALSE(input_.keyDown(27));
  key(SDL_SCANCODE_W, false);
  poll();
  EXPECT_FALSE(input_.keyDown(87));
}

TEST_F(InputEvents, SidedModifiersHoldTheGenericCodeUntilBothAreUp) {
  key(SDL_SCANCODE_LSHIFT, true);
  key(SDL_SCANCODE_RSHIFT, true);
  poll();
  EXPECT_TRUE(input_.keyDown(160));
  EXPECT_TRUE(input_.keyDown(161));
  EXPECT_TRUE(input_.keyDown(16));
  // Pressing both shifts yields only one generic hit.
  EXPECT_EQ(input_.keyHit(16), 1);
  key(SDL_SCANCODE_LSHIFT, false);
  poll();
  // Right shift is still held, so the generic code stays down.
  EXPECT_TRUE(input_.keyDown(16));
  key(SDL_SCANCODE_RSHIFT, false);
  poll();
  EXPECT_FALSE(input_.keyDown(16));
  // The sided code is the one seen first, so a key-assignment wait names the key.
  input_.flushKeys();
  key(SDL_SCANCODE_RCTRL, true);
  poll();
  // anyKeyHit returns 163, right control's own code, rather than the generic control code.
  EXPECT_EQ(input_.anyKeyHit(), 163);
}

TEST_F(InputEvents, TypedCharactersIncludeReturnAndBackspace) {
  text("a");
  text("\xC3\xA9");      // é
  text("\xE2\x82\xAC");  // beyond Latin-1: not typed
  key(SDL_SCANCODE_BACKSPACE, true);
  key(SDL_SCANCODE_BACKSPACE, false);
  key(SDL_SCANCODE_RETURN, true);
  poll();
  // getChar hands characters back in event order: typed text first, then Backspace and Return as 8
  // and 13, then 0 once empty. é comes back as 0xE9, and both keys still count as hits.
  EXPECT_EQ(input_.getChar(), 'a');
  EXPECT_EQ(input_.getChar(), 0xE9);
  EXPECT_EQ(input_.getChar(), 8);
  EXPECT_EQ(input_.getChar(), 13);
  EXPECT_EQ(input_.getChar(), 0);
  EXPECT_EQ(input_.keyHit(8), 1);
  EXPECT_EQ(input_.keyHit(13), 1);
}

TEST_F(InputEvents, HeldBackspaceKeepsDeletingOtherKeysDoNotRepeat) {
  // Backspace held down: each auto-repeat is one more hit, as a player expects text to go on
  // being deleted. Return and letters held down stay one hit.
  key(SDL_SCANCODE_BACKSPACE, true);
  key(SDL_SCANCODE_BACKSPACE, true, true);
  key(SDL_SCANCODE_BACKSPACE, true, true);
  key(SDL_SCANCODE_RETURN, true);
  key(SDL_SCANCODE_RETURN, true, true);
  key(SDL_SCANCODE_A, true);
  key(SDL_SCANCODE_A, true, true);
  poll();
  // Three hits: the press plus both repeats, with the key still down.
  EXPECT_EQ(input_.keyHit(8), 3);
  EXPECT_TRUE(input_.keyDown(8));
  EXPECT_EQ(input_.keyHit(13), 1);
  EXPECT_EQ(input_.keyHit(65), 1);
}

TEST_F(InputEvents, MouseButtonsAreLeftRightMiddle) {
  button(SDL_BUTTON_LEFT, true, 100, 50);
  button(SDL_BUTTON_LEFT, false, 100, 50);
  button(SDL_BUTTON_RIGHT, true, 101, 51);
  button(SDL_BUTTON_MIDDLE, true, 102, 52);
  // X1 is pushed too, but only buttons 1 to 3 are checked; the mouse position comes from the last
  // button event.
  button(SDL_BUTTON_X1, true, 102, 52);
  poll();
  EXPECT_EQ(input_.mouseHit(1), 1);
  EXPECT_FALSE(input_.mouseDown(1));
  EXPECT_EQ(input_.mouseHit(2), 1);
  EXPECT_TRUE(input_.mouseDown(2));
  EXPECT_EQ(input_.mouseHit(3), 1);
  // The window is the canvas size: window pixels are canvas pixels.
  EXPECT_EQ(input_.mouseX(), 102);
  EXPECT_EQ(input_.mouseY(), 52);
}

TEST_F(InputEvents, FocusLossPausesAndReleasesHeldInput) {
  key(SDL_SCANCODE_D, true);
  button(SDL_BUTTON_LEFT, true, 10, 10);
  poll();
  EXPECT_TRUE(input_.keyDown(68));
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  poll();
  // takePauseRequest reports and consumes the flag. Focus loss also drops held keys and buttons,
  // but it is not a close request.
  EXPECT_TRUE(input_.takePauseRequest());
  EXPECT_FALSE(input_.keyDown(68));
  EXPECT_FALSE(input_.mouseDown(1));
  EXPECT_FALSE(input_.closeRequested());
}

TEST_F(InputEvents, CloseButtonRequestsClose) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  poll();
  EXPECT_TRUE(input_.closeRequested());
}

TEST_F(InputEvents, WithoutPadsScriptedJoystickInputIsLeftAlone) {
  poll();
  EXPECT_EQ(input_.joystickCount(), 0);
  // With no pad attached, polling must not overwrite joystick values the game set itself.
  input_.setJoystickCount(1);
  input_.setJoyAxis(0, 2, 0.5f);
  input_.setJoyButton(0, 6, true);
  poll();
  EXPECT_EQ(input_.joystickCount(), 1);
  EXPECT_EQ(input_.joyAxis(0, 2), 0.5f);
  EXPECT_TRUE(input_.joyButtonDown(0, 6));
  // millis follows real time; the 15 ms bound, rather than 20, leaves room for timer granularity.
  uint64_t t0 = backend_->millis();
  SDL_Delay(20);
  EXPECT_GE(backend_->millis(), t0 + 15);
  EXPECT_FALSE(backend_->headless());
}

TEST_F(InputEvents, AGamepadPluggedInReportsSticksTriggersAndButtonsAndPausesWhenPulled) {
  // A virtual game controller with every standard axis and button; the back end sees it arrive on
  // the next poll.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);  // the test's own handle, to move the sticks
  ASSERT_NE(pad, nullptr);
  poll();
  ASSERT_EQ(input_.joystickCount(), 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  poll();
  // Raw axes map to [-1, 1]: 32767 gives 1, -32768 gives -1 and 16384 gives about 0.5. R stays 0
  // because the right stick's Y axis is never moved.
  EXPECT_NEAR(input_.joyAxis(0, 0), 1.0f, 0.01f);   // X: left stick
  EXPECT_NEAR(input_.joyAxis(0, 1), -1.0f, 0.01f);  // Y
  EXPECT_NEAR(input_.joyAxis(0, 2), 0.5f, 0.01f);   // Z: right stick
  EXPECT_NEAR(input_.joyAxis(0, 3), 0.0f, 0.01f);   // R
  EXPECT_NEAR(input_.joyAxis(0, 5), 1.0f, 0.01f);   // V: right trigger
  // Start arrives as button 7 in the game's numbering; pressing and releasing it requests no
  // pause.
  EXPECT_TRUE(input_.joyButtonDown(0, 7));
  EXPECT_EQ(input_.joyButtonHit(0, 7), 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
  poll();
  EXPECT_FALSE(input_.joyButtonDown(0, 7));
  EXPECT_FALSE(input_.takePauseRequest());

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  poll();
  // Unplugging drops the count to zero, clears the axes and requests a pause.
  EXPECT_EQ(input_.joystickCount(), 0);
  EXPECT_EQ(input_.joyAxis(0, 0), 0.0f);
  EXPECT_TRUE(input_.takePauseRequest());
}

TEST_F(InputEvents, FramesArePacedToSixtyPerSecond) {
  // A first wait lines up with a slot boundary, so each of the twelve timed waits spans one frame:
  // 12 × 16.6667 ≈ 200 ms, accepted between 198 and 240.
  backend_->waitFrameSlot();
  const uint64_t f = SDL_GetPerformanceFrequency();
  const uint64_t t0 = SDL_GetPerformanceCounter();
  for (int i = 0; i < 12; ++i) backend_->waitFrameSlot();
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / static_cast<double>(f);
  EXPECT_GT(ms, 12 * 16.6667 - 2);
  EXPECT_LT(ms, 12 * 16.6667 + 40);  // a loaded machine may oversleep a little
}

}  // namespace
}  // namespace zen
