#pragma once
// Draw streams of heavy scenes, recorded on the headless back end so that exactly the same
// drawing can be replayed through different renderers.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace zen::bench {

// One drawing call with the state it was made in.
struct DrawOp {
  enum Kind : uint8_t { Image, Rect, Oval, Text };
  Kind kind = Image;
  uint8_t blend = kBlendAlpha;
  uint8_t r = 255, g = 255, b = 255;
  int16_t font = -1;
  int32_t ref = -1;  // image index into Scene::imagePaths, or text index into Scene::texts
  float x = 0, y = 0, w = 0, h = 0;
  float alpha = 1, scaleX = 1, scaleY = 1, rotation = 0;
};

struct Scene {
  std::string name;
  int width = 1024, height = 768;
  std::vector<std::string> imagePaths;              // the files the scene's images were loaded from
  std::vector<StampingGraphics::FontSource> fonts;  // in font-handle order
  std::vector<std::string> texts;
  std::vector<std::vector<DrawOp>> frames;
  double drawsPerFrame() const;
  double coveredMpixPerFrame() const;  // image area times scale, summed (what the fill must cover)
  // The same per image (or "<rect>", "<oval>", "<text>"), largest first: what the area is made of.
  std::vector<std::pair<std::string, double>> coveredByImage() const;
};

// The heavy scenes: the title screen; waves 45, 40 and 50 (with the big boss) on Insane as
// demonstration games; the ship's death and respawn with its warp burst and shrapnel; and, beyond
// those, wave 21 (a rescue wave, the busiest the simulation finds).
// `frames` frames of each are kept, after a lead-in that fills the screen (the respawn keeps
// 2 x frames + 20: from the death to the end of the warp-in).
std::vector<Scene> recordHeavyScenes(const std::string& dataDir, int frames);

}  // namespace zen::bench
