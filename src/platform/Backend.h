#pragma once
// One platform back end: display and drawing, sound, window events and the clock.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Input.h"

namespace zen {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Graphics& graphics() = 0;
  virtual Audio& audio() = 0;
  // Moves pending window, keyboard, mouse and joystick events into the input state.
  virtual void pollEvents(Input& input) = 0;
  // Milliseconds since start.
  virtual uint64_t millis() = 0;
  // Waits until the next 1/60 s frame slot (the pacing of the whole game).
  virtual void waitFrameSlot() = 0;
  virtual bool openURL(const std::string& url) = 0;
  virtual bool headless() const = 0;
};

// pictures: drawn by the CPU renderer into memory (real screenshots) instead of recorded.
std::unique_ptr<Backend> makeHeadlessBackend(bool pictures = false);

}  // namespace zen
