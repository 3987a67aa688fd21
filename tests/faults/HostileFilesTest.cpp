// Inputs found by fuzzing that once misbehaved, kept as regression cases.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "gameplay/WaveData.h"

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
  struct Case { const char* line; int expect; } cases[] = {
      {"88881888888888", INT_MAX}, {"1e30", INT_MAX}, {"-1e30", INT_MIN}, {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},    {"88.9", 88},      {"-88.9", -88},     {"1e-30", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(waveWithLine31(c.line)->launcherInterval, c.expect) << c.line;
}

}  // namespace
}  // namespace zen
