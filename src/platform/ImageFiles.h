#pragma once
// Screenshot files: PNG (uncompressed deflate, so no zlib is needed) and BMP by file name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/BmpFile.h"

namespace zen {

uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
uint32_t adler32(std::span<const uint8_t> bytes, uint32_t adler = 1);

// 8-bit RGB PNG of an RGBA picture (alpha dropped).
std::vector<uint8_t> encodePng(const RgbaImage& image);

// Writes PNG when the name ends in ".png" (any case), BMP otherwise.
bool writeImageFile(const std::string& path, const RgbaImage& image);

}  // namespace zen
