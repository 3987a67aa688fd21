// Inputs found by fuzzing that once misbehaved, kept as regression cases.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>
#include <string>

#include "gameplay/WaveData.h"
#include "platform/BmpFile.h"

namespace zen {
namespace {

std::shared_ptr<waveData> waveWithLine31(const std::string& value) {
  std::string text;
  for (int n = 1; n < 31; ++n) text += "0\n";
  text += value + "\n";
  return waveData::loadWave({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// Line 31 is read as a real and truncated; values beyond int used to be undefined behaviour.
TEST(HostileWaveFile, TruncatedRealLineSaturates) {
  struct Case {
    const char* line;
    int expect;
  } cases[] = {
      {"88881888888888", INT_MAX}, {"1e30", INT_MAX}, {"-1e30", INT_MIN}, {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},    {"88.9", 88},      {"-88.9", -88},     {"1e-30", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(waveWithLine31(c.line)->launcherInterval, c.expect) << c.line;
}

// A picture file dropped over the generated ones may claim anything in its header (cut files
// and absurd widths are covered with the platform tests).
std::vector<uint8_t> bmpHeader(int32_t width, int32_t height, uint16_t bpp, uint32_t dataOffset, size_t fileSize) {
  std::vector<uint8_t> b(fileSize, 0x7f);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(10, dataOffset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[26] = 1, b[27] = 0;
  b[28] = static_cast<uint8_t>(bpp), b[29] = static_cast<uint8_t>(bpp >> 8);
  put32(30, 0);
  put32(46, 0);
  return b;
}

TEST(HostileImageFile, LyingHeadersAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"height INT32_MIN", bmpHeader(2, INT32_MIN, 24, 54, 100)},
      {"data offset past the end", bmpHeader(2, 2, 24, 0xfffffff0u, 100)},
      {"rows run past the end", bmpHeader(64, 64, 32, 54, 200)},
      {"palette past the end", bmpHeader(2, 2, 8, 54, 60)},
      {"zero bits per pixel", bmpHeader(2, 2, 0, 54, 100)},
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeBmp(c.bytes).has_value()) << c.what;
  // The same header telling the truth decodes.
  auto honest = bmpHeader(2, 2, 24, 54, 54 + 16);
  ASSERT_TRUE(decodeBmp(honest).has_value());
}

}  // namespace
}  // namespace zen
