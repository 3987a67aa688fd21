#pragma once
// Decoding of uncompressed BMP files (8, 24 and 32 bits per pixel) into RGBA, pure black transparent.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zen {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, top row first
};

std::optional<RgbaImage> decodeBmp(std::span<const uint8_t> bytes);
std::optional<RgbaImage> loadBmpFile(const std::string& path);
// 24-bit BMP of an RGBA picture (alpha dropped).
std::vector<uint8_t> encodeBmp(const RgbaImage& image);

}  // namespace zen
