#pragma once
// A game context on the headless back end with every image and sound faked, for driving the
// game frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "gameplay/RunClocks.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen::test {

// Angles compared as directions: -270 and 90 are the same bearing.
inline double angleGap(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  return std::fabs(d);
}

class GameFixture : public ::testing::Test {
 protected:
  explicit GameFixture(int width = 640, int height = 480) { openDisplay(width, height); }

  void openDisplay(int width, int height) {
    gfx().openDisplay(width, height, 0);
    ctx.screenWidth = width;
    ctx.screenHeight = height;
    ctx.computeScale();
    ctx.computeProjection();
    for (int i = 0; i < static_cast<int>(Img::Count); ++i) {
      ctx.images[i] = gfx().addImage(16, 16, std::string(imagePath(static_cast<Img>(i))));
    }
    for (int i = 0; i < static_cast<int>(Snd::Count); ++i) {
      ctx.sounds[i] = audio().addSound(std::string(kSoundFiles[i].path));
    }
    static const uint8_t kFontBytes[1] = {1};
    ctx.fontMain = gfx().loadFont(kFontBytes, 32);
    ctx.fontSmall = gfx().loadFont(kFontBytes, 15);
    gfx().setFont(ctx.fontSmall);
  }

  HeadlessGraphics& gfx() { return backend.headlessGraphics(); }
  HeadlessAudio& audio() { return backend.headlessAudio(); }

  // Draw records of the frame being built (after the last present).
  const std::vector<DrawRecord>& drawn() { return backend.headlessGraphics().currentFrame(); }

  std::vector<DrawRecord> images(const std::vector<DrawRecord>& frame, Img img) {
    std::vector<DrawRecord> out;
    for (const auto& r : frame) {
      if (r.kind == DrawRecord::Kind::Image && r.image == ctx.image(img)) out.push_back(r);
    }
    return out;
  }
  const DrawRecord* findText(const std::vector<DrawRecord>& frame, const std::string& text) {
    for (const auto& r : frame) {
      if (r.kind == DrawRecord::Kind::Text && r.text == text) return &r;
    }
    return nullptr;
  }
  // Channels a sound was played on, in order.
  std::vector<int> channelsOf(Snd s) {
    std::vector<int> out;
    for (const auto& p : audio().plays()) {
      if (p.sound == ctx.sounds[static_cast<int>(s)]) out.push_back(p.channel);
    }
    return out;
  }
  int playsOf(Snd s) { return static_cast<int>(channelsOf(s).size()); }

  HeadlessBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
};

}  // namespace zen::test
