#pragma once
// A slow, plain statement of what the CPU renderer must draw, pixel by pixel in double
// precision: GL's rules (pixel centres, texel centres, premultiplied blending, 8-bit rounding).
#include <cstdint>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/Graphics.h"
#include "platform/RadialGlow.h"

namespace zen::reference {

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  // Pixels whose centre lies within a hair of a shape's edge: either answer is right there.
  std::vector<uint8_t> unsure;
};

struct Image {
  const RgbaImage* rgba = nullptr;  // colours not premultiplied
  bool transparentEdge = true;      // beyond the edge: clear, or the edge texel repeated
};

enum class Shape { Image, Rect, Oval, Glow };

// One quad: pivot, offset of its first corner, size (already scaled), with the state's rotation,
// colour, alpha and blend. Glow: the profile and the part of the frame drawn (see RasterCommand).
struct Quad {
  Shape shape = Shape::Rect;
  Image image;
  RadialGlowProfile profile;
  float reach = 1;
  double px = 0, py = 0, ox = 0, oy = 0, w = 0, h = 0;
};

void draw(Canvas& canvas, const Quad& quad, const DrawState& state);

}  // namespace zen::reference
