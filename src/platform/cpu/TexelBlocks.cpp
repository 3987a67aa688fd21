/*
 * Turns RGBA pictures into the forms the CPU kernels read. It makes premultiplied 0xAARRGGBB
 * texels, then blocks holding the four neighbouring texels that a bilinear sample reads, and an
 * octagon bounding where filtering can find ink. makeTexelBlocks and findInk both read a width x
 * height array of such texels.
 */
#include "platform/cpu/TexelBlocks.h"

#include <algorithm>

namespace zen {

std::vector<uint32_t> premultipliedTexels(const RgbaImage& image) {
  std::vector<uint32_t> out(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* p = &image.pixels[i * 4];
    const uint32_t a = p[3];
    // Rounds to nearest: a channel of 200 with alpha 128 gives (25600 + 127) / 255 = 100.
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    // Source bytes are R, G, B, A; alpha goes in the top byte and R in bits 16-23.
    out[i] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
  }
  return out;
}

std::vector<uint32_t> makeTexelBlocks(const uint32_t* texels, int width, int height, ImageEdge edge) {
  auto texel = [&](int x, int y) -> uint32_t {
    // Repeat clamps each coordinate, so texel(-1, y) is texel(0, y); Transparent gives 0 for
    // anything outside.
    if (edge == ImageEdge::Repeat) {
      x = std::clamp(x, 0, width - 1);
      y = std::clamp(y, 0, height - 1);
    } else if (x < 0 || y < 0 || x >= width || y >= height) {
      return 0;
    }
    return texels[static_cast<size_t>(y) * width + x];
  };
  // One block for each x from -1 to width - 1 and each y from -1 to height - 1. A 2 x 2 image
  // gives 3 x 3 blocks, which is 36 texels.
  std::vector<uint32_t> blocks(static_cast<size_t>(width + 1) * (height + 1) * 4);
  uint32_t* out = blocks.data();
  for (int y = -1; y < height; ++y)
    for (int x = -1; x < width; ++x) {
      *out++ = texel(x, y);
      *out++ = texel(x + 1, y);
      *out++ = texel(x, y + 1);
      *out++ = texel(x + 1, y + 1);
    }
  return blocks;
}

void findInk(const uint32_t* texels, TexelBlocks* view) {
  const int width = view->width, height = view->height;
  float lo[4] = {1e30f, 1e30f, 1e30f, 1e30f}, hi[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Only an all-zero texel counts as empty; any colour or alpha bit makes it ink.
      if (texels[static_cast<size_t>(y) * width + x] == 0) continue;
      const float u = static_cast<float>(x) + 0.5f, v = static_cast<float>(y) + 0.5f;  // its centre
      const float axes[4] = {u, v, u + v, u - v};
      for (int i = 0; i < 4; ++i) {
        lo[i] = std::min(lo[i], axes[i]);
        hi[i] = std::max(hi[i], axes[i]);
      }
    }
  if (lo[0] > hi[0]) {  // no ink at all: an empty range
    // Every range becomes [0, 0), which holds no sample, so the kernels skip the whole image.
    std::fill_n(view->inkLo, 4, 0.0f);
    std::fill_n(view->inkHi, 4, 0.0f);
    view->inkCorners = false;
    return;
  }
  // A texel weighs in on samples less than a texel away along each axis, so twice that along
  // the diagonals; a hundredth more covers the samples' rounding to 1/256 of a texel.
  constexpr float kReach[4] = {1.01f, 1.01f, 2.02f, 2.02f};
  for (int i = 0; i < 4; ++i) {
    view->inkLo[i] = lo[i] - kReach[i];
    view->inkHi[i] = hi[i] + kReach[i];
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // True when a diagonal bound cuts into the image's own rectangle, over which u + v spans [0, w +
  // h] and u - v spans [-h, w].
  view->inkCorners = view->inkLo[TexelBlocks::Sum] > 0.0f || view->inkHi[TexelBlocks::Sum] < w + h ||
                     view->inkLo[TexelBlocks::Difference] > -h || view->inkHi[TexelBlocks::Difference] < w;
}

}  // namespace zen
