/*
 * Decodes BMP bytes into top-down RGBA pixels, where pure black becomes fully transparent;
 * loadBmpFile only reads a file into memory for it. Only 8-bit paletted, 24-bit and 32-bit images
 * pass the checks, with each side at most 16384. encodeBmp writes the other way: a 24-bit
 * bottom-up file whose alpha is dropped.
 */
#include "platform/BmpFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace zen {
namespace {

// The top byte is widened before its 24-bit shift, so the shift cannot overflow an int.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

std::optional<RgbaImage> decodeBmp(std::span<const uint8_t> b) {
  // 54 bytes are the 14-byte file header plus a 40-byte info header.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  uint32_t dataOffset = le32(b, 10);
  uint32_t headerSize = le32(b, 14);
  if (headerSize < 40 || 14 + static_cast<size_t>(headerSize) > b.size()) return std::nullopt;
  int32_t width = static_cast<int32_t>(le32(b, 18));
  int32_t rawHeight = static_cast<int32_t>(le32(b, 22));
  uint16_t bpp = le16(b, 28);
  uint32_t compression = le32(b, 30);
  // INT32_MIN is rejected because negating it for a top-down height would overflow.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 16384) return std::nullopt;
  bool topDown = rawHeight < 0;
  int height = topDown ? -rawHeight : rawHeight;
  if (height > 16384) return std::nullopt;
  if (compression != 0 && !(compression == 3 && bpp == 32)) return std::nullopt;
  if (bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;

  std::vector<uint8_t> palette;
  if (bpp == 8) {
    // Offset 46 holds the colours-used count; 0 or more than 256 is read as a full 256-entry
    // palette.
    uint32_t colours = le32(b, 46);
    if (colours == 0 || colours > 256) colours = 256;
    // Palette entries follow the info header, 4 bytes each: blue, green, red, then one unused
    // byte.
    size_t at = 14 + headerSize;
    if (at + colours * 4 > b.size()) return std::nullopt;
    palette.assign(b.begin() + at, b.begin() + at + colours * 4);
  }
  // Rows are padded to a multiple of 4 bytes: width 10 at 24 bpp gives (240 + 31) / 32 × 4 = 32
  // bytes.
  size_t rowBytes = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  // Comparing against size minus offset, after checking the offset fits, keeps the bound from
  // overflowing.
  if (dataOffset > b.size() || rowBytes * height > b.size() - dataOffset) return std::nullopt;

  RgbaImage img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int row = 0; row < height; ++row) {
    // Bottom-up files store the last row first, so output row 0 reads source row height - 1.
    const uint8_t* src = b.data() + dataOffset + rowBytes * (topDown ? row : height - 1 - row);
    uint8_t* dst = img.pixels.data() + static_cast<size_t>(row) * width * 4;
    for (int x = 0; x < width; ++x, dst += 4) {
      uint8_t r, g, bl;
      if (bpp == 8) {
        size_t idx = static_cast<size_t>(src[x]) * 4;
        // An index past the loaded palette gives black, which the alpha rule then makes
        // transparent.
        if (idx + 2 >= palette.size()) {
          r = g = bl = 0;
        } else {
          bl = palette[idx];
          g = palette[idx + 1];
          r = palette[idx + 2];
        }
      } else {
        // 24- and 32-bit pixels are read as blue, green, red at each pixel's start; the fourth
        // byte of a 32-bit pixel is not used.
        const uint8_t* p = src + x * (bpp / 8);
        bl = p[0];
        g = p[1];
        r = p[2];
      }
      dst[0] = r;
      dst[1] = g;
      dst[2] = bl;
      // Black works as the colour key: (0,0,0) gets alpha 0 and every other colour 255.
      dst[3] = (r == 0 && g == 0 && bl == 0) ? 0 : 255;
    }
  }
  return img;
}

std::optional<RgbaImage> loadBmpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty or short file is not checked here; decodeBmp rejects it by size.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeBmp(bytes);
}

std::vector<uint8_t> encodeBmp(const RgbaImage& img) {
  // At 3 bytes per pixel, width 10 needs 30 bytes, padded to 32.
  size_t rowBytes = ((static_cast<size_t>(img.width) * 3 + 3) / 4) * 4;
  size_t dataSize = rowBytes * img.height;
  // The buffer starts zeroed, so fields left unset, such as compression and palette size, stay 0.
  std::vector<uint8_t> out(54 + dataSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(img.width));
  put32(22, static_cast<uint32_t>(img.height));
  // One plane at 24 bits per pixel.
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<uint32_t>(dataSize));
  for (int row = 0; row < img.height; ++row) {
    // Rows go in bottom-up, so image row 0 lands last in the file.
    uint8_t* dst = out.data() + 54 + rowBytes * (img.height - 1 - row);
    const uint8_t* src = img.pixels.data() + static_cast<size_t>(row) * img.width * 4;
    for (int x = 0; x < img.width; ++x) {
      // Stored order is blue, green, red; with alpha dropped, transparent pixels keep only their
      // colour.
      dst[x * 3] = src[x * 4 + 2];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4];
    }
  }
  return out;
}

}  // namespace zen
