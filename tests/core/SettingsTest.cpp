#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/Settings.h"
#include "platform/Files.h"
#include "shell/SettingsFile.h"

namespace zen {
namespace {

TEST(SettingsParse, IntegerLines) {
  struct Case {
    const char* line;
    int value;
  };
  const Case cases[] = {
      {"12", 12}, {"  -3", -3}, {"+7", 7}, {"$10", 16}, {"%101", 5}, {"-$ff", -255}, {"12xy", 12},
      {"xy", 0},  {"", 0},      {"-", 0},  {"$", 0},    {"%2", 0},   {"0 ", 0},      {"\t42\t", 42},
  };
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
  const Case cases[] = {
      {2.0f, "2.00000000"},  {0.0f, "0.00000000"},   {5.0f, "5.00000000"},         {10.0f, "10.0000000"},
      {0.5f, "0.500000000"}, {-1.0f, "-1.00000000"}, {123456789.0f, "123456792."}, {1e9f, "1.00000000E+09"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatSettingReal(c.value), c.text);
}

TEST(SettingsLines, LineEndsAndLimits) {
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
  EXPECT_NE(saved.find("\r\n5.00000000\r\n"), std::string::npos);
  Settings back = settingsFromLines(readSettingLines(saved, kSettingsLinesRead));
  EXPECT_EQ(settingsFileText(back), saved);
  EXPECT_EQ(back.keyUp, 38);
  EXPECT_EQ(back.joyPort, -2);
  EXPECT_EQ(back.joyFireYAxis, "joyV");
}

TEST(SettingsFile, ShortFileReadsMissingLinesAsEmpty) {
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

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zentara-settings-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir() const { return dir_.string(); }
  std::filesystem::path dir_;
};

TEST_F(SettingsFolder, FirstStartCreatesFolderAndDefaultsFile) {
  Settings s = loadSettings(dir());
  EXPECT_EQ(s.screenWidth, 1024);
  auto text = readWholeFile(dir() + "/Data/Settings.ZT");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, settingsFileText(Settings{}, true));
}

TEST_F(SettingsFolder, EmptyDataFolderGetsTheFileInside) {
  std::filesystem::create_directories(dir_ / "Data");
  loadSettings(dir());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Data" / "Settings.ZT"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Data" / "Data"));
}

TEST_F(SettingsFolder, SaveReplacesAtomically) {
  Settings s;
  s.soundOn = 0;
  ASSERT_TRUE(saveSettings(dir(), s));
  EXPECT_EQ(loadSettings(dir()).soundOn, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Data" / "Settings.ZT.tmp"));
  // A save that cannot complete leaves the previous file whole.
  std::filesystem::create_directories(dir_ / "Data" / "Settings.ZT.tmp");
  s.soundOn = 1;
  EXPECT_FALSE(saveSettings(dir(), s));
  EXPECT_EQ(*readWholeFile(dir() + "/Data/Settings.ZT"), settingsFileText(Settings{.soundOn = 0}));
}

TEST_F(SettingsFolder, CorruptFilesLoadAsZerosAndAreLeftAsTheyWere) {
  std::filesystem::create_directories(dir_ / "Data");
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xff));
  for (const std::string& content : {std::string(), binary, std::string(100000, '9')}) {
    SCOPED_TRACE(content.size());
    std::ofstream(dir_ / "Data" / "Settings.ZT", std::ios::binary) << content;
    const Settings s = loadSettings(dir());
    // Lines that hold no number read as 0; only a save ever rewrites the file.
    if (content != binary) {
      EXPECT_EQ(s.musicOn, 0);
      EXPECT_EQ(s.screenWidth, 0);
      EXPECT_EQ(s.joyMoveXAxis, "");
    }
    EXPECT_EQ(*readWholeFile(dir() + "/Data/Settings.ZT"), content);
  }
}

// Peak resident memory of this process in kB since the last resetPeakMemory; -1 when unknown.
long peakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
bool resetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

TEST_F(SettingsFolder, AHugeFileIsReadOnlyAsFarAsTheLinesItCanUse) {
  std::filesystem::create_directories(dir_ / "Data");
  const auto path = dir_ / "Data" / "Settings.ZT";
  Settings wanted;
  wanted.screenWidth = 800;
  wanted.screenHeight = 600;
  std::ofstream(path, std::ios::binary) << settingsFileText(wanted);
  std::filesystem::resize_file(path, 64u << 20);  // 64 MB, sparse: costs no disk
  if (!resetPeakMemory() || peakMemoryKb() < 0) GTEST_SKIP() << "no peak-memory figures here";
  const long before = peakMemoryKb();
  const Settings s = loadSettings(dir());
  const long grown = peakMemoryKb() - before;
  EXPECT_EQ(s.screenWidth, 800);
  EXPECT_EQ(s.screenHeight, 600);
  EXPECT_LT(grown, 4 * 1024) << "kB";
}

TEST_F(SettingsFolder, AFifoOrDeviceNeverBlocksStartUpAndIsLeftAloneOnSave) {
  std::filesystem::create_directories(dir_ / "Data");
  const std::string path = (dir_ / "Data" / "Settings.ZT").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  ::testing::internal::CaptureStderr();
  auto loading = std::async(std::launch::async, [&] { return loadSettings(dir()); });
  if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Blocked opening the FIFO: a writer coming and going lets it go on.
    ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
    ::testing::internal::GetCapturedStderr();
    FAIL() << "loading the settings blocked on a FIFO";
  }
  const Settings s = loading.get();
  EXPECT_EQ(settingsFileText(s), settingsFileText(Settings{}));  // the defaults
  Settings changed;
  changed.soundOn = 0;
  EXPECT_FALSE(saveSettings(dir(), changed));
  const std::string said = ::testing::internal::GetCapturedStderr();
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;

  // A device: /dev/zero would never end, /dev/null ends at once; both are left alone.
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/dev/zero", path);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(settingsFileText(loadSettings(dir())), settingsFileText(Settings{}));
  EXPECT_FALSE(saveSettings(dir(), changed));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_symlink(path));
}

}  // namespace
}  // namespace zen
