#pragma once
// Images as the CPU renderer's kernels read them (see TexelBlocks in RasterCommand.h).
#include <cstdint>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/cpu/RasterCommand.h"

namespace zen {

// How filtering sees beyond an image's edge.
enum class ImageEdge {
  Transparent,  // images packed with a clear border (how GL draws most images)
  Repeat,       // the edge texel continues (images with a texture of their own, screen grabs)
};

// Premultiplied 0xAARRGGBB texels of an RGBA picture (its colours not premultiplied).
std::vector<uint32_t> premultipliedTexels(const RgbaImage& image);

// The (width + 1) x (height + 1) blocks of four texels each, from (-1, -1).
std::vector<uint32_t> makeTexelBlocks(const uint32_t* texels, int width, int height, ImageEdge edge);

// Fills view's ink octagon from its texels (width x height, clear beyond the edges): the sample
// points whose filter footprint reaches a texel with any colour or alpha.
void findInk(const uint32_t* texels, TexelBlocks* view);

}  // namespace zen
