/*
 * Checks the settings text format: integer and real parsing of single lines, nine-digit formatting
 * of reals, splitting a file into a fixed number of lines, and writing a Settings to text and
 * reading it back. The parsers skip leading blanks, take an optional sign and, for integers, a $
 * hex or % binary prefix. They stop at the first character they cannot use and give 0 when no
 * digit was read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Settings.h"

namespace zen {
namespace {

TEST(SettingsParse, IntegerLines) {
  struct Case {
    const char* line;
    int value;
  };
  // Worked cases: $10 is hex 16, %101 is binary 5, -$ff is -255, %2 reads no binary digit and
  // gives 0, and 12xy stops at the x.
  const Case cases[] = {
      {"12", 12}, {"  -3", -3}, {"+7", 7}, {"$10", 16}, {"%101", 5}, {"-$ff", -255}, {"12xy", 12},
      {"xy", 0},  {"", 0},      {"-", 0},  {"$", 0},    {"%2", 0},   {"0 ", 0},      {"\t42\t", 42},
  };
  // Streaming the quoted line names the failing case.
  for (const Case& c : cases) EXPECT_EQ(parseSettingInt(c.line), c.value) << '"' << c.line << '"';
}

TEST(SettingsParse, HugeIntegersWrapAround) {
  // 10^5000 - 1 is 2^32 - 1 modulo 2^32: -1 as an int, and its negation 1.
  std::string digits(5000, '9');
  EXPECT_EQ(parseSettingInt(digits), -1);
  EXPECT_EQ(parseSettingInt("-" + digits), 1);
}

TEST(SettingsParse, RealLines) {
  struct Case {
    const char* line;
    float value;
  };
  // An exponent marker without digits is dropped, so 3e reads as 3; a lone point or sign reads as
  // 0.
  const Case cases[] = {
      {"2", 2.0f},      {"2.00000000", 2.0f}, {" -1.5", -1.5f}, {"+.5", 0.5f}, {"3e2", 300.0f}, {"3e", 3.0f},
      {"1.5abc", 1.5f}, {"abc", 0.0f},        {"", 0.0f},       {".", 0.0f},   {"-", 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(parseSettingReal(c.line), c.value) << '"' << c.line << '"';
}

TEST(SettingsFormat, RealsHaveNineSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // Nine significant digits with the point always written: 123456789 is not a float, so the
  // nearest one, 123456792, prints with a bare trailing point, and 1e9 switches to exponent form.
  const Case cases[] = {
      {2.0f, "2.00000000"},  {0.0f, "0.00000000"},   {5.0f, "5.00000000"},         {10.0f, "10.0000000"},
      {0.5f, "0.500000000"}, {-1.0f, "-1.00000000"}, {123456789.0f, "123456792."}, {1e9f, "1.00000000E+09"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatSettingReal(c.value), c.text);
}

TEST(SettingsLines, LineEndsAndLimits) {
  // The count asked for is the count returned: three lines are read and two empty ones pad the
  // result; CR LF and a bare LF both end a line.
  auto lines = readSettingLines("a\r\nb\nc", 5);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], "c");
  EXPECT_EQ(lines[3], "");
  // A carriage return alone does not end a line.
  EXPECT_EQ(readSettingLines("1\r2\r3", 2)[0], "123");
  // A NUL byte ends a line.
  EXPECT_EQ(readSettingLines(std::string("7\0"
                                         "8",
                                         3),
                             2)[1],
            "8");
}

TEST(SettingsFile, DefaultsTextAndRoundTrip) {
  Settings defaults;
  std::string first = settingsFileText(defaults, true);
  auto lines = readSettingLines(first, 100);
  EXPECT_EQ(lines[33], "2");
  EXPECT_EQ(lines[5], "0");
  EXPECT_EQ(lines[18], "joyX");
  EXPECT_EQ(lines[45], "0");
  EXPECT_EQ(lines[46], "");  // exactly 46 lines, each ended by CR LF
  // Equal counts of 46 show every line ends with CR LF and none with a bare LF.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 46);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\r'), 46);

  Settings s;
  s.keyUp = 38;
  s.highestWave = 30;
  s.joyFireYAxis = "joyV";
  s.screenDepth = 0;
  s.joyThreshold = 5;
  s.joyPort = -2;
  std::string saved = settingsFileText(s);
  // A threshold of 5 is written on a line of its own in the nine-digit real format.
  EXPECT_NE(saved.find("\r\n5.00000000\r\n"), std::string::npos);
  Settings back = settingsFromLines(readSettingLines(saved, kSettingsLinesRead));
  // Writing what was read gives identical text, so every written field survives a read.
  EXPECT_EQ(settingsFileText(back), saved);
  EXPECT_EQ(back.keyUp, 38);
  EXPECT_EQ(back.joyPort, -2);
  EXPECT_EQ(back.joyFireYAxis, "joyV");
}

TEST(SettingsFile, ShortFileReadsMissingLinesAsEmpty) {
  // The missing lines read as empty, and the parsers turn those into 0, 0.0 or an empty string.
  Settings s = settingsFromLines(readSettingLines("0\r\n1\r\n", kSettingsLinesRead));
  EXPECT_EQ(s.soundOn, 0);
  EXPECT_EQ(s.musicOn, 1);
  EXPECT_EQ(s.screenWidth, 0);
  EXPECT_EQ(s.joyMoveXAxis, "");
  EXPECT_EQ(s.joyThreshold, 0.0f);
}

TEST(SettingsFile, OnlyFirst43LinesAreRead) {
  std::string text = settingsFileText(Settings{});
  for (int i = 0; i < 200; ++i) text += "garbage\r\n";
  auto lines = readSettingLines(text, kSettingsLinesRead);
  EXPECT_EQ(lines.size(), 43u);
  EXPECT_EQ(settingsFileText(settingsFromLines(lines)), settingsFileText(Settings{}));
}

}  // namespace
}  // namespace zen
