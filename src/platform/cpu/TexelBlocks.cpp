#include "platform/cpu/TexelBlocks.h"

#include <algorithm>

namespace zen {

std::vector<uint32_t> premultipliedTexels(const RgbaImage& image) {
  std::vector<uint32_t> out(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* p = &image.pixels[i * 4];
    const uint32_t a = p[3];
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    out[i] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
  }
  return out;
}

std::vector<uint32_t> makeTexelBlocks(const uint32_t* texels, int width, int height, ImageEdge edge) {
  auto texel = [&](int x, int y) -> uint32_t {
    if (edge == ImageEdge::Repeat) {
      x = std::clamp(x, 0, width - 1);
      y = std::clamp(y, 0, height - 1);
    } else if (x < 0 || y < 0 || x >= width || y >= height) {
      return 0;
    }
    return texels[static_cast<size_t>(y) * width + x];
  };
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

}  // namespace zen
