#pragma once
// A headless context with a font and the pointer image, for driving menus frame by frame.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen::test {

class MenuFixture {
 public:
  explicit MenuFixture(int width = 1024, int height = 768, int fontPixels = 32)
      : pump(backend, input), ctx(backend, input, pump) {
    const std::vector<uint8_t> fakeTtf(16, 1);
    ctx.screenWidth = width;
    ctx.screenHeight = height;
    gfx().openDisplay(width, height, 0);
    ctx.computeScale();
    ctx.computeProjection();
    ctx.fontMain = gfx().loadFont(fakeTtf, fontPixels);
    ctx.fontSmall = gfx().loadFont(fakeTtf, 15);
    gfx().setFont(ctx.fontMain);
    ctx.images[static_cast<int>(Img::Blueflat)] = gfx().addImage(32, 32, "graphics/blueflat.bmp");
    for (int i = 0; i < static_cast<int>(Snd::Count); ++i)
      ctx.sounds[i] = backend.headlessAudio().addSound(std::string(kSoundFiles[i].path));
    ctx.saveSettings = [this] { ++saves; };
  }

  // Feeds frame-numbered input script lines (see InputScript) to the pump.
  void script(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zentara-frontend-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt");
    std::ofstream(path) << text;
    AutomationOptions o;
    o.inputScriptPath = path.string();
    std::string error;
    pump.configure(o, &error);
    std::filesystem::remove(path);
  }

  HeadlessGraphics& gfx() { return backend.headlessGraphics(); }
  HeadlessAudio& audio() { return backend.headlessAudio(); }
  void pointAt(float x, float y) { input.moveMouse(static_cast<int>(x), static_cast<int>(y)); }
  void clickAt(float x, float y) {
    pointAt(x, y);
    input.pressMouse(1);
    input.releaseMouse(1);
  }

  // Puts a screen on the fixture's stack; screens.frame() then runs it frame by frame.
  template <typename S>
  S& show(std::unique_ptr<S> screen) {
    return static_cast<S&>(screens.push(std::move(screen)));
  }

  HeadlessBackend backend;
  Input input;
  FramePump pump;
  GameContext ctx;
  int saves = 0;
  // What answers the screens' requests (none unless a test sets it).
  ScreenStack::Answer answer;
  ScreenStack screens{ctx, [this](GameContext& c, const ScreenRequest& r) { return answer(c, r); }};
};

}  // namespace zen::test
