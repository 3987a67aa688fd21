#pragma once
// What the CPU renderer's kernels draw: every primitive is a parallelogram on the canvas mapped
// onto the unit square, filled from an image, a constant colour, an oval or a computed glow.
// Plain data only: the kernel sources are compiled once per instruction set.
#include <cstdint>

namespace zen {

// An image ready for bilinear filtering: block (x, y) holds the texels (x, y), (x+1, y),
// (x, y+1) and (x+1, y+1), so one 16-byte load gives all four a pixel needs. Blocks start at
// (-1, -1); texels beyond the image are transparent or repeat the edge (see edgeMode).
// Texels are premultiplied 0xAARRGGBB.
struct TexelBlocks {
  const uint32_t* blocks = nullptr;  // (width + 1) x (height + 1) blocks of 4 texels, top row first
  int width = 0, height = 0;
  // Where filtering finds ink, as an octagon in texels (U = s width, V = t height): a sample
  // outside u, v, u + v or u - v's range [lo, hi) draws nothing, so the kernels skip it.
  enum InkAxis { U, V, Sum, Difference };
  float inkLo[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
  float inkHi[4] = {1e30f, 1e30f, 1e30f, 1e30f};
  bool inkCorners = false;  // the octagon's diagonal sides cut something off the image
};

enum class RasterKind : uint8_t {
  Image,  // bilinear texels times the colour
  Solid,  // the colour
  Oval,   // the colour inside the ellipse inscribed in the quad, edge antialiased over a pixel
  Glow,   // the colour times a fitted radial profile
};

struct RasterCommand {
  RasterKind kind = RasterKind::Solid;
  bool additive = false;  // added to the canvas; otherwise premultiplied "over"
  // Canvas point (X, Y) to quad coordinates: s = s0 + sx X + sy Y, t = t0 + tx X + ty Y. A
  // pixel is covered when its centre has 0 <= s < 1 and 0 <= t < 1.
  float s0 = 0, sx = 0, sy = 0;
  float t0 = 0, tx = 0, ty = 0;
  // Rows [top, bottom) bound what the quad covers: the kernels look at no other row.
  int top = 0, bottom = 0;
  // The colour premultiplied by its alpha, each 0-1.
  float r = 0, g = 0, b = 0, a = 0;
  const TexelBlocks* image = nullptr;  // Image
  // Glow: brightness (1 - q) (c0 + c1 q + c2 q^2 + c3 q^3) with q the squared distance from the
  // centre; the quad drawn is the middle `reach` of the glow's frame.
  float glow[4] = {};
  float reach = 1;
};

// The rows of the canvas one thread draws.
struct CanvasBand {
  uint32_t* pixels = nullptr;  // the canvas's first row
  int stride = 0;              // pixels between rows
  int width = 0;
  int top = 0, bottom = 0;  // rows [top, bottom)
};

// One build of the kernels for one instruction set.
struct RasterKernels {
  const char* name;
  void (*draw)(const RasterCommand& command, const CanvasBand& band);
};

}  // namespace zen
