/*
 * Checks the image writers by taking their output apart by hand. chunksOf splits PNG bytes into
 * chunks and checks each CRC. inflateStored unwraps the IDAT payload. The rows it yields, each led
 * by a filter byte, are compared with the source pixels from gradient. Both helpers report
 * malformed input through gtest EXPECTs and keep going. inflateStored accepts only stored deflate
 * blocks, so these tests also hold the encoder to writing uncompressed blocks. Checksums are
 * tested against known values, and writeImageFile is tested for choosing PNG or BMP from the file
 * name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ImageFiles.h"

namespace zen {
namespace {

// Span over the string's bytes without its terminating zero, so checksums see exactly the visible
// characters.
std::span<const uint8_t> bytesOf(const char* s) { return {reinterpret_cast<const uint8_t*>(s), std::strlen(s)}; }

// Reads four bytes as a big-endian value, the byte order PNG uses for chunk lengths and CRCs; the
// caller must ensure at + 3 is inside b.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

// Splits a PNG into its chunks, checking each chunk's CRC.
std::vector<Chunk> chunksOf(const std::vector<uint8_t>& png) {
  std::vector<Chunk> out;
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(png.size() >= 8 && std::equal(sig, sig + 8, png.begin()));
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t n = be32(png, at);
    Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
            std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + n)};
    // The CRC covers the type and the data, n + 4 bytes starting at the type, but not the length
    // field.
    EXPECT_EQ(be32(png, at + 8 + n), crc32(std::span(png).subspan(at + 4, n + 4))) << c.type;
    out.push_back(std::move(c));
    at += 12 + n;
  }
  // Landing exactly on the end means there were no trailing bytes and no chunk claimed more data
  // than the file holds.
  EXPECT_EQ(at, png.size());
  return out;
}

// Reads a zlib stream made only of stored blocks, checking its header and Adler-32.
std::vector<uint8_t> inflateStored(const std::vector<uint8_t>& z) {
  std::vector<uint8_t> out;
  // zlib header check: the two header bytes read as a big-endian number must be a multiple of 31,
  // and a low nibble of 8 in the first byte names deflate.
  EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
  EXPECT_EQ(z[0] & 0x0F, 8);
  size_t at = 2;
  for (;;) {
    uint8_t hdr = z[at];
    // Bits 1-2 of a block header are the block type, zero for stored; bit 0 marks the final block.
    EXPECT_EQ(hdr & 6, 0) << "not a stored block";
    // LEN and NLEN are little-endian, and NLEN must be LEN's one's complement, e.g. LEN 0x0030
    // pairs with NLEN 0xFFCF.
    size_t len = z[at + 1] | (z[at + 2] << 8);
    size_t nlen = z[at + 3] | (z[at + 4] << 8);
    EXPECT_EQ(len ^ 0xFFFF, nlen);
    out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
    at += 5 + len;
    if (hdr & 1) break;
  }
  // The Adler-32 trailer is big-endian, computed over the inflated bytes, and must be the stream's
  // last four bytes.
  EXPECT_EQ(be32(z, at), adler32(out));
  EXPECT_EQ(at + 4, z.size());
  return out;
}

// Opaque test picture whose channels differ per pixel; the casts wrap, so pixel (5, 3) is (35, 39,
// 6, 255).
RgbaImage gradient(int w, int h) {
  RgbaImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 13), p[2] = static_cast<uint8_t>(x ^ y),
      p[3] = 255;
    }
  return img;
}

TEST(Checksums, KnownValues) {
  // A data-less chunk's CRC covers only its type, so this is the CRC every IEND chunk carries; the
  // next line is the standard CRC-32 check value.
  EXPECT_EQ(crc32(bytesOf("IEND")), 0xAE426082u);
  EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926u);
  EXPECT_EQ(adler32(bytesOf("Wikipedia")), 0x11E60398u);
  // Adler-32 starts with a = 1 and b = 0, so empty input gives 1.
  EXPECT_EQ(adler32({}), 1u);
  // Long input: the sums must be reduced before they overflow.
  std::vector<uint8_t> ff(100000, 0xFF);
  // Reference loop reducing modulo 65521 at every step; unreduced, b would reach about 1.3e12 over
  // 100,000 bytes of 255, far past 32 bits.
  uint32_t a = 1, b = 0;
  for (uint8_t v : ff) a = (a + v) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(adler32(ff), (b << 16) | a);
}

TEST(Png, SmallPictureRoundTrips) {
  RgbaImage img = gradient(5, 3);
  auto chunks = chunksOf(encodePng(img));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(be32(chunks[0].data, 0), 5u);
  EXPECT_EQ(be32(chunks[0].data, 4), 3u);
  // IHDR holds width and height as big-endian words, then bit depth and colour type; type 2 is
  // truecolour RGB, so the encoder drops alpha.
  EXPECT_EQ(chunks[0].data[8], 8);  // bits
  EXPECT_EQ(chunks[0].data[9], 2);  // RGB
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  auto raw = inflateStored(chunks[1].data);
  // Each of the 3 rows is 1 filter byte plus 5 pixels of 3 bytes: 48 bytes in all, and a row
  // stride of 16.
  ASSERT_EQ(raw.size(), 3u * (1 + 5 * 3));
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(raw[y * 16], 0);  // filter: none
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(raw[y * 16 + 1 + x * 3 + c], img.pixels[(y * 5 + x) * 4 + c]);
  }
}

TEST(Png, LargePictureSpansManyStoredBlocks) {
  // A stored block holds at most 65535 bytes: five full blocks cover 327,675 bytes and a sixth
  // takes the remaining 32,625.
  RgbaImage img = gradient(400, 300);  // 360,300 bytes of rows: six blocks
  auto chunks = chunksOf(encodePng(img));
  ASSERT_EQ(chunks.size(), 3u);
  auto raw = inflateStored(chunks[1].data);
  ASSERT_EQ(raw.size(), 300u * (1 + 400 * 3));
  const size_t row = 1 + 400 * 3;
  // The green byte of the very last pixel sits in the final block, so this checks the block
  // boundaries lost or shifted nothing.
  EXPECT_EQ(raw[299 * row + 1 + 399 * 3 + 1], img.pixels[(299 * 400 + 399) * 4 + 1]);
}

TEST(ImageFile, FormatFollowsTheExtension) {
  auto dir = std::filesystem::temp_directory_path() / "zentara_imagefile_test";
  std::filesystem::create_directories(dir);
  RgbaImage img = gradient(6, 4);
  // Upper-case extension and a name with no extension: only names containing "png" or "PNG" should
  // come out as PNG, the rest as BMP.
  for (const char* name : {"a.png", "b.PNG", "c.bmp", "d"}) {
    std::string path = (dir / name).string();
    ASSERT_TRUE(writeImageFile(path, img)) << name;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool png = std::string(name).find("png") != std::string::npos || std::string(name).find("PNG") != std::string::npos;
    ASSERT_GE(bytes.size(), 8u);
    if (png) {
      // Byte 1 of the PNG signature is 'P'; a BMP starts with 'B'.
      EXPECT_EQ(bytes[1], 'P') << name;
    } else {
      EXPECT_EQ(bytes[0], 'B') << name;
      auto back = decodeBmp(bytes);
      ASSERT_TRUE(back) << name;
      EXPECT_EQ(back->width, 6);
      EXPECT_EQ(back->height, 4);
    }
  }
  // The writer creates no directories, so a path into a folder that does not exist must fail.
  EXPECT_FALSE(writeImageFile((dir / "missing-folder" / "x.png").string(), img));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zen
