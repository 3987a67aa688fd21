// The settings file in its folder: first start, atomic saves, corrupt and hostile files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/Settings.h"
#include "platform/Files.h"
#include "shell/SettingsFile.h"

namespace zen {
namespace {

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

// Writes to regular files fail with EFBIG, as on a full disk, while this lives (as root too).
class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    const rlimit none{0, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &none);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SettingsFolder, SaveReplacesAtomically) {
  Settings s;
  s.soundOn = 0;
  ASSERT_TRUE(saveSettings(dir(), s));
  EXPECT_EQ(loadSettings(dir()).soundOn, 0);
  EXPECT_EQ(namesIn(dir_ / "Data"), std::vector<std::string>{"Settings.ZT"});
  // A save that cannot complete leaves the previous file whole, and no temporary file.
  s.soundOn = 1;
  {
    FullDisk full;
    EXPECT_FALSE(saveSettings(dir(), s));
  }
  EXPECT_EQ(*readWholeFile(dir() + "/Data/Settings.ZT"), settingsFileText(Settings{.soundOn = 0}));
  EXPECT_EQ(namesIn(dir_ / "Data"), std::vector<std::string>{"Settings.ZT"});
  // Whatever stands where a temporary file once went is left alone and does not stop a save.
  std::filesystem::create_directories(dir_ / "Data" / "Settings.ZT.tmp");
  EXPECT_TRUE(saveSettings(dir(), s));
  EXPECT_EQ(loadSettings(dir()).soundOn, 1);
  EXPECT_EQ(namesIn(dir_ / "Data"), (std::vector<std::string>{"Settings.ZT", "Settings.ZT.tmp"}));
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
