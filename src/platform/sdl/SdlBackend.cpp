#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/FontFace.h"
#include "platform/KeyCodes.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GlDetection.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/OpenAlAudio.h"
#include "platform/sdl/WindowRenderer.h"

namespace zen {
namespace {

float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

class SdlBackend : public Backend {
 public:
  SdlBackend() : pacer_(SDL_GetPerformanceFrequency()) {}
  ~SdlBackend() override {
    for (const Pad& p : pads_) closePad(p);
    renderer_.reset();
    audio_.reset();
    SDL_Quit();
  }

  bool init(RendererChoice renderer) {
    renderer_ = makeWindowRenderer(renderer);
    if (!renderer_) return false;
    audio_ = std::make_unique<OpenAlAudio>();
    // Pads already plugged in are opened now, so the first count is right from the first frame.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    padsChanged_ = !pads_.empty();
    SDL_StartTextInput();
    return true;
  }

  Graphics& graphics() override { return renderer_->graphics(); }
  Audio& audio() override { return *audio_; }
  void pollEvents(Input& input) override;
  uint64_t millis() override { return SDL_GetTicks64(); }
  void waitFrameSlot() override;
  bool openURL(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
  bool headless() const override { return false; }

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // null: a plain joystick
    SDL_Joystick* joystick = nullptr;
  };
  void openPad(int deviceIndex);
  static void closePad(const Pad& p) {
    if (p.controller)
      SDL_GameControllerClose(p.controller);
    else if (p.joystick)
      SDL_JoystickClose(p.joystick);
  }
  int portOf(SDL_JoystickID id) const {
    for (size_t i = 0; i < pads_.size(); ++i)
      if (pads_[i].id == id) return static_cast<int>(i);
    return -1;
  }
  void handle(const SDL_Event& e, Input& input);
  void key(const SDL_KeyboardEvent& k, bool down, Input& input);
  void releaseEverything(Input& input);
  // Copies the pads' state into the input; after a plug or unplug also the count and buttons.
  void syncPads(Input& input, bool devicesChanged);

  std::unique_ptr<WindowRenderer> renderer_;
  std::unique_ptr<OpenAlAudio> audio_;
  std::vector<Pad> pads_;
  int reportedPads_ = 0;      // ports the input state was last told about
  bool padsChanged_ = false;  // pads opened at start, not yet reported
  FramePacer pacer_;
};

void SdlBackend::openPad(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || portOf(id) >= 0 || static_cast<int>(pads_.size()) >= kMaxJoysticks) return;
  Pad p;
  p.id = id;
  if (SDL_IsGameController(deviceIndex) && (p.controller = SDL_GameControllerOpen(deviceIndex)))
    p.joystick = SDL_GameControllerGetJoystick(p.controller);
  else
    p.joystick = SDL_JoystickOpen(deviceIndex);
  if (p.joystick) pads_.push_back(p);
}

void SdlBackend::key(const SDL_KeyboardEvent& k, bool down, Input& input) {
  const int code = virtualKeyForScancode(k.keysym.scancode);
  if (!code) return;
  const int generic = genericVirtualKey(code);
  if (down) {
    // Return and Backspace also reach the typed-character queue, as a name entry reads them.
    if (code == vk::Return || code == vk::Backspace) input.typeChar(code);
    // Held Backspace goes on deleting; any other held key is one hit.
    if (k.repeat) {
      if (code == vk::Backspace) input.repeatKey(code);
      return;
    }
    input.pressKey(code);
    if (generic) input.pressKey(generic);
  } else {
    input.releaseKey(code);
    // The side-independent code stays down while the other side's key is held.
    const int otherSide = code % 2 == 0 ? code + 1 : code - 1;
    if (generic && !input.keyDown(otherSide)) input.releaseKey(generic);
  }
}

void SdlBackend::releaseEverything(Input& input) {
  for (int vk = 1; vk < kKeyCount; ++vk)
    if (input.keyDown(vk)) input.releaseKey(vk);
  for (int b = 1; b < kMouseButtons; ++b) input.releaseMouse(b);
}

void SdlBackend::syncPads(Input& input, bool devicesChanged) {
  static constexpr SDL_GameControllerAxis kPadAxes[kJoyAxes] = {
      SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
      SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
  const int count = static_cast<int>(pads_.size());
  // Only ports backed by a device are written, so scripted joystick input is left alone on
  // machines without one.
  if (devicesChanged) {
    input.setJoystickCount(count);
    for (int port = count; port < reportedPads_; ++port) {
      for (int a = 0; a < kJoyAxes; ++a) input.setJoyAxis(port, a, 0);
      for (int b = 0; b < kJoyButtons; ++b) input.setJoyButton(port, b, false);
    }
    reportedPads_ = count;
  }
  for (int port = 0; port < count; ++port) {
    const Pad& p = pads_[port];
    for (int a = 0; a < kJoyAxes; ++a) {
      float v = 0;
      if (p.controller)
        v = axisValue(SDL_GameControllerGetAxis(p.controller, kPadAxes[a]));
      else if (a < SDL_JoystickNumAxes(p.joystick))
        v = axisValue(SDL_JoystickGetAxis(p.joystick, a));
      input.setJoyAxis(port, a, v);
    }
    if (!devicesChanged) continue;
    // Pads may have moved to another port: take their buttons as they are now.
    for (int b = 0; b < kJoyButtons; ++b) input.setJoyButton(port, b, false);
    if (p.controller) {
      for (int sb = 0; sb < SDL_CONTROLLER_BUTTON_MAX; ++sb) {
        int b = padButtonIndex(sb);
        if (b >= 0 && SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(sb)))
          input.setJoyButton(port, b, true);
      }
    } else {
      for (int b = 0; b < kJoyButtons && b < SDL_JoystickNumButtons(p.joystick); ++b)
        if (SDL_JoystickGetButton(p.joystick, b)) input.setJoyButton(port, b, true);
    }
  }
}

void SdlBackend::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      input.requestClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        input.requestClose();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus would otherwise stay down.
        releaseEverything(input);
        input.requestPause();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN, input);
      break;
    case SDL_TEXTINPUT:
      // The game's texts are single bytes: characters beyond Latin-1 are not typed.
      for (uint32_t cp : decodeText(e.text.text))
        if (cp >= 32 && cp < 256 && cp != 127) input.typeChar(static_cast<int>(cp));
      break;
    case SDL_MOUSEMOTION: {
      int x, y;
      renderer_->windowToCanvas(e.motion.x, e.motion.y, &x, &y);
      input.moveMouse(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int x, y;
      renderer_->windowToCanvas(e.button.x, e.button.y, &x, &y);
      input.moveMouse(x, y);
      // Button 1 is the left button, 2 the right, 3 the middle.
      int b = e.button.button == SDL_BUTTON_LEFT     ? 1
              : e.button.button == SDL_BUTTON_RIGHT  ? 2
              : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                     : 0;
      if (!b) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.pressMouse(b);
      else
        input.releaseMouse(b);
      break;
    }
    case SDL_JOYDEVICEADDED: {
      const size_t before = pads_.size();
      openPad(e.jdevice.which);
      if (pads_.size() != before) syncPads(input, true);
      break;
    }
    case SDL_JOYDEVICEREMOVED: {
      int port = portOf(e.jdevice.which);
      if (port < 0) break;
      closePad(pads_[port]);
      pads_.erase(pads_.begin() + port);
      syncPads(input, true);  // later pads move down one port
      input.requestPause();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int port = portOf(e.cbutton.which);
      int b = padButtonIndex(e.cbutton.button);
      if (port >= 0 && b >= 0) input.setJoyButton(port, b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      int port = portOf(e.jbutton.which);
      // A game controller reports its buttons through the controller events above.
      if (port >= 0 && !pads_[port].controller) input.setJoyButton(port, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::pollEvents(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input);
  syncPads(input, padsChanged_);
  padsChanged_ = false;
}

void SdlBackend::waitFrameSlot() {
  // The frame's drawing is rasterised now, while the frame waits, not after the slot.
  renderer_->frameWaitsForSlot();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t target = pacer_.nextSlot(SDL_GetPerformanceCounter());
  const uint64_t spinTicks = freq / 1000;  // the last millisecond is waited out by spinning
  for (;;) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= target) break;
    const uint64_t left = target - now;
    if (left > spinTicks) {
      const auto ns = static_cast<int64_t>(static_cast<double>(left - spinTicks) * 1e9 / static_cast<double>(freq));
      std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    }
  }
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(RendererChoice requested) {
  // Before SDL starts: finding out may make a GL context in a child process.
  std::string why;
  RendererChoice renderer = decideRenderer(requested, &why);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->init(renderer)) {
    // A renderer picked for the machine that cannot start leaves the other to try.
    if (requested != RendererChoice::Auto) return nullptr;
    renderer = renderer == RendererChoice::Cpu ? RendererChoice::Gl : RendererChoice::Cpu;
    why = "the other could not start";
    if (!backend->init(renderer)) return nullptr;
  }
  std::fprintf(stderr, "zentara: %s renderer (%s)\n", renderer == RendererChoice::Cpu ? "cpu" : "gl", why.c_str());
  return backend;
}

}  // namespace zen
