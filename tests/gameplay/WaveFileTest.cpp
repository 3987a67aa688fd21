/*
 * Checks the wave files built into the program and the reader that turns wave text into a
 * waveData. The helpers build the embedded path for a wave number, load a built-in wave by that
 * path, or pass arbitrary text to the same loader as bytes. The tests pin the registry's order and
 * sizes, that line ends are kept as stored, spot values landing in named fields, that LF and CRLF
 * read alike, and how short, malformed or empty input leaves fields at zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EmbeddedFiles.h"
#include "gameplay/WaveData.h"

namespace zen {
namespace {

// Zero-padded to two digits, so wave 7 gives "Levels/w07.zt"; the lookup is exact, so padding and
// case must match.
std::string waveName(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Levels/w%02d.zt", n);
  return buf;
}

// Reads the embedded bytes under that name; an unknown name gives no bytes (see the
// "Levels/w51.zt" check).
std::shared_ptr<waveData> builtInWave(int n) { return waveData::loadWave(openEmbedded(waveName(n))); }

std::shared_ptr<waveData> waveFromText(const std::string& text) {
  // Hands the string's own bytes to loadWave as unsigned char, so hand-written text goes through
  // the same loader as the embedded files.
  return waveData::loadWave({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// The 52 entries are the 50 waves in wave order, then two fonts. Lookup is by exact name, so a
// lowercase "levels" path finds nothing.
TEST(EmbeddedFiles, RegistryHoldsWavesThenFonts) {
  const auto& files = builtInFiles();
  ASSERT_EQ(files.size(), 52u);
  for (int n = 1; n <= 50; ++n) {
    EXPECT_EQ(files[n - 1].name, waveName(n));
    EXPECT_GE(files[n - 1].size, 143u);
    EXPECT_LE(files[n - 1].size, 225u);
  }
  EXPECT_STREQ(files[50].name, "OV02.TTF");
  EXPECT_STREQ(files[51].name, "OV01.TTF");
  EXPECT_GT(openEmbedded("OV02.TTF").size(), 1000u);
  EXPECT_TRUE(openEmbedded("Levels/w51.zt").empty());
  EXPECT_TRUE(openEmbedded("levels/w01.zt").empty());
}

TEST(EmbeddedFiles, WaveFilesKeepTheirLineEnds) {
  // These waves are stored with CRLF. Every wave has 70 newlines, meaning 71 lines with no newline
  // after the last, and a CRLF wave has exactly as many carriage returns.
  const int crlfWaves[] = {2, 3, 4, 8, 9, 12, 18, 20, 22, 24, 27, 29, 30, 32, 33, 36, 39, 40, 43, 44, 45, 47, 49, 50};
  for (int n = 1; n <= 50; ++n) {
    auto bytes = openEmbedded(waveName(n));
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool crlf = std::find(std::begin(crlfWaves), std::end(crlfWaves), n) != std::end(crlfWaves);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 70) << n;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), crlf ? 70 : 0) << n;
    EXPECT_NE(text.back(), '\n') << n;
  }
  auto w3 = openEmbedded(waveName(3));
  // Wave 3's first line is "0" with a trailing space, and the bytes are kept as stored.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w3.data()), 4), "0 \r\n");
}

// Spot checks against the wave table, one row per wave checked.
TEST(WaveFile, BuiltInWavesReadAsTabled) {
  // A pointer to a member lets one table check fields with different names.
  struct Case {
    int wave;
    int waveData::*field;
    int value;
  };
  const Case ints[] = {
      {1, &waveData::gruntCount, 10},
      {1, &waveData::gruntImage, 1},
      {1, &waveData::rescuableCount, 5},
      {5, &waveData::shooterFireInterval, 70},
      {5, &waveData::checkpoint, 1},
      {9, &waveData::electrodeCount, 2},
      {9, &waveData::orbitGruntCount, 10},
      {13, &waveData::launcherInterval, 150},
      {31, &waveData::rescuableCount, 100},
      {40, &waveData::skimmerCount, 50},
      {40, &waveData::tripleRingCount, 0},
      {45, &waveData::circlerCount, 80},
      {50, &waveData::checkpoint, 10},
      {3, &waveData::checkpoint, 0},
      {39, &waveData::laserCrawlerFireInterval, 50},
  };
  // Each row loads its wave afresh; ->* reads the field the row names.
  for (const Case& c : ints) EXPECT_EQ(builtInWave(c.wave).get()->*c.field, c.value) << "wave " << c.wave;
  struct RealCase {
    int wave;
    float waveData::*field;
    float value;
  };
  const RealCase reals[] = {
      {1, &waveData::gruntSpeed, 0.4f},       {45, &waveData::enemyBulletSpeed, 0.5f},
      {40, &waveData::skimmerSpeed, 5.0f},    {44, &waveData::tripleRingSpeed, 0.5f},
      {38, &waveData::spinnerSpinRate, 0.4f}, {50, &waveData::mineSpeed, 3.0f},
  };
  // Real fields are compared with EXPECT_FLOAT_EQ rather than exact equality.
  for (const RealCase& c : reals) EXPECT_FLOAT_EQ(builtInWave(c.wave).get()->*c.field, c.value) << "wave " << c.wave;
}

TEST(WaveFile, LineEndStylesReadAlike) {
  std::string lf, crlf;
  for (int i = 1; i <= 71; ++i) {
    lf += std::to_string(i) + (i < 71 ? "\n" : "");
    crlf += std::to_string(i) + (i < 71 ? "\r\n" : "");
  }
  auto a = waveFromText(lf), b = waveFromText(crlf);
  EXPECT_EQ(a->checkpoint, 1);
  EXPECT_FLOAT_EQ(a->mineSpeed, 71.0f);
  EXPECT_EQ(b->checkpoint, 1);
  EXPECT_FLOAT_EQ(b->mineSpeed, 71.0f);
  EXPECT_EQ(a->gruntImage, b->gruntImage);
}

TEST(WaveFile, ShortAndMalformedFiles) {
  // Ten lines fill only the first ten fields: shooterSpeed is the tenth line, and every later
  // field stays zero.
  auto cut = waveFromText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  EXPECT_EQ(cut->shooterSpeed, 10.0f);
  EXPECT_EQ(cut->shooterFireInterval, 0);
  EXPECT_EQ(cut->mineSpeed, 0.0f);
  // Lines map to checkpoint, enemyBulletSpeed, gruntHitPoints, rescuableCount and gruntCount.
  // "abc", "$10" and "%11" read as 0, while " 7 " reads as 7 despite its spaces.
  auto junk = waveFromText("abc\n0.1\n$10\n%11\n 7 \n");
  EXPECT_EQ(junk->checkpoint, 0);
  EXPECT_FLOAT_EQ(junk->enemyBulletSpeed, 0.1f);
  EXPECT_EQ(junk->gruntHitPoints, 0);  // wave files are decimal only
  EXPECT_EQ(junk->rescuableCount, 0);
  EXPECT_EQ(junk->gruntCount, 7);
  auto empty = waveFromText("");
  EXPECT_EQ(empty->gruntCount, 0);
}

TEST(WaveFile, LauncherIntervalIsARealTruncated) {
  std::string text;
  for (int i = 1; i <= 71; ++i) text += (i == 31 ? "150.9" : "0") + std::string("\n");
  EXPECT_EQ(waveFromText(text)->launcherInterval, 150);
}

}  // namespace
}  // namespace zen
