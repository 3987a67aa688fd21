/*
 * Writes screenshot files as PNG or BMP. The PNG path stores RGB rows in uncompressed deflate
 * blocks inside a zlib stream. It wraps that stream in chunks whose checksums come from crc32 and
 * adler32. writeImageFile chooses the encoder from the file name and writes the bytes out.
 */
#include "platform/ImageFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace zen {
namespace {

// The table is built at compile time, so crc32 needs one lookup per byte.
constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

void put32be(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> data) {
  put32be(out, static_cast<uint32_t>(data.size()));
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the chunk type and data but not the length, hence the offset recorded before
  // the type.
  put32be(out, crc32(std::span(out).subspan(typeAt)));
}

bool endsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  // Inverting on entry and exit lets a running value be passed back in, so crc32(b, crc32(a))
  // equals the CRC of a followed by b.
  crc = ~crc;
  for (uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t adler32(std::span<const uint8_t> bytes, uint32_t adler) {
  // The low half holds the running byte sum and the high half the sum of sums; the default 1
  // starts a fresh checksum, and a previous result can be passed to continue.
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  size_t i = 0;
  while (i < bytes.size()) {
    // 5552 bytes is the most that can be summed before the 32-bit sums must be reduced.
    size_t n = std::min<size_t>(5552, bytes.size() - i);
    for (size_t k = 0; k < n; ++k) {
      a += bytes[i + k];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    i += n;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> encodePng(const RgbaImage& image) {
  const int w = image.width, h = image.height;
  // Filter byte 0 (none) before every row of RGB.
  std::vector<uint8_t> raw;
  // Each row is one filter byte plus 3 bytes per pixel; 100 pixels wide gives 301 bytes a row. The
  // pixel buffer must hold width * height * 4 bytes.
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* p = image.pixels.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, p += 4) raw.insert(raw.end(), p, p + 3);
  }

  // zlib stream of stored deflate blocks.
  std::vector<uint8_t> z;
  // Each stored block adds 5 header bytes; the 16 extra covers the stream header and the trailing
  // checksum.
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  z.push_back(0x78);
  z.push_back(0x01);
  size_t at = 0;
  do {
    // A stored block holds at most 65535 bytes, so larger pictures are split across blocks.
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    // Length and its complement are little-endian, unlike the big-endian chunk fields.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  put32be(z, adler32(raw));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32be(ihdr, static_cast<uint32_t>(w));
  put32be(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  putChunk(out, "IHDR", ihdr);
  putChunk(out, "IDAT", z);
  putChunk(out, "IEND", {});
  return out;
}

bool writeImageFile(const std::string& path, const RgbaImage& image) {
  std::vector<uint8_t> bytes = endsWithPng(path) ? encodePng(image) : encodeBmp(image);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, and the stream state is checked afterwards, so write errors during
  // the flush are reported as failure.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace zen
