// The generator as the build uses it: same bytes on every run, and the review sheet.
#include "AssetReaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// Each instance gets a directory under the system temp path, named by tag and process id. It is
// emptied on creation and removed on destruction.
class TempDir {
 public:
  explicit TempDir(const std::string& tag)
      : path_(fs::temp_directory_path() / ("zentara-assets-" + tag + "-" + std::to_string(::getpid()))) {
    // Clearing first keeps leftovers from an earlier run with the same pid from being counted as
    // generated files.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The arguments are pasted into a shell command unquoted. Callers therefore quote paths themselves
// and may append redirections. The tests only compare std::system's status against 0.
int runGenerator(const std::string& args) {
  std::string cmd = std::string("\"") + ZENTARA_ASSETGEN + "\" " + args + " > /dev/null";
  return std::system(cmd.c_str());
}

TEST(Generator, TwoRunsWriteIdenticalBytes) {
  TempDir a("a"), b("b");
  // Generates into two separate directories so their bytes can be compared file by file.
  ASSERT_EQ(runGenerator("\"" + a.path().string() + "\""), 0);
  ASSERT_EQ(runGenerator("\"" + b.path().string() + "\""), 0);
  size_t files = 0;
  // Only the first run's files are walked. A file present only in the second directory is caught
  // by the count at the end, not here.
  for (const auto& entry : fs::recursive_directory_iterator(a.path())) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), a.path());
    SCOPED_TRACE(rel.string());
    ++files;
    ASSERT_TRUE(fs::exists(b.path() / rel));
    std::vector<uint8_t> first = readAll(entry.path());
    EXPECT_TRUE(first == readAll(b.path() / rel)) << "differs between two runs";
    // and the build's own copy came out the same
    EXPECT_TRUE(first == readAll(fs::path(ZENTARA_ASSET_DIR) / rel)) << "differs from the build's copy";
  }
  // The count must equal the listed names, so unlisted extra output fails.
  EXPECT_EQ(files, kImages.size() + kEffects.size() + kMusic.size());
}

TEST(Generator, ContactSheetShowsEveryImage) {
  TempDir d("sheet");
  fs::path bmp = d.path() / "sheet.bmp", png = d.path() / "sheet.png";
  ASSERT_EQ(runGenerator("--contact-sheet \"" + bmp.string() + "\""), 0);
  // The same option is written to a .png path. For that file only the 8-byte PNG signature is
  // checked.
  ASSERT_EQ(runGenerator("--contact-sheet \"" + png.string() + "\""), 0);
  Bmp sheet;
  ASSERT_TRUE(readBmp(bmp, sheet));
  // Big enough to hold every image side by side with its transparency view.
  size_t area = 0;
  for (const std::string& p : kImages) {
    Bmp img;
    ASSERT_TRUE(readBmp(fs::path(ZENTARA_ASSET_DIR) / p, img));
    // Each image is counted twice: once itself and once as its transparency view.
    area += 2u * static_cast<size_t>(img.w) * img.h;
  }
  EXPECT_GT(static_cast<size_t>(sheet.w) * sheet.h, area);
  std::vector<uint8_t> head = readAll(png);
  ASSERT_GE(head.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(head.begin(), head.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
}

// Each call must fail: no arguments, a contact sheet without a path, icons with only a directory,
// and icons with a second path that leaves the directory.
TEST(Generator, RejectsBadArguments) {
  EXPECT_NE(runGenerator("2>/dev/null"), 0);
  EXPECT_NE(runGenerator("--contact-sheet 2>/dev/null"), 0);
  EXPECT_NE(runGenerator("--icons /tmp 2>/dev/null"), 0);
  EXPECT_NE(runGenerator("--icons /tmp ../escaped 2>/dev/null"), 0);
}

}  // namespace
