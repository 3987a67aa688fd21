/*
 * Checks where findDataDir looks for data: folders beside the program are tried first, then the
 * installed folder. For each layout it builds, under a temporary root named by process, a "bin"
 * program folder and a "share" folder beside it. It then checks whether findDataDir returns the
 * program folder itself or the program path joined with the "../share" it was given.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/AssetLoader.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

// A program folder "prog/bin" and an installed data folder "prog/share" beside it.
struct Layout {
  const char* name;
  std::vector<const char*> besideProgram;  // data folders made beside the program
  std::vector<const char*> installed;      // data folders made in the installed data folder
  bool expectInstalled;
};

TEST(DataFolder, BesideTheProgramFirstThenTheInstalledFolder) {
  const Layout layouts[] = {
      {"build tree", {"graphics", "Graphics", "Sounds"}, {"graphics", "Graphics", "Sounds"}, false},
      {"installed", {}, {"graphics", "Graphics", "Sounds"}, true},
      {"only sounds beside the program", {"Sounds"}, {"graphics", "Graphics", "Sounds"}, false},
      {"a folder in other letter case", {"GRAPHICS"}, {"graphics"}, false},
      {"installed sounds only", {}, {"Sounds"}, true},
      {"no data anywhere", {}, {}, false},
  };
  // The process id keeps parallel test runs from sharing a root.
  const fs::path root = fs::temp_directory_path() / ("zentara-datafolder-" + std::to_string(::getpid()));
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    // The root is emptied for each layout so folders from the previous one cannot change the
    // result.
    fs::remove_all(root);
    const fs::path program = root / "bin";
    fs::create_directories(program);
    for (const char* f : l.besideProgram) fs::create_directories(program / f);
    for (const char* f : l.installed) fs::create_directories(root / "share" / f);

    const std::string found = findDataDir(program.string(), "../share");
    // The expected path is plain text joined with "/../share", not a normalised path.
    EXPECT_EQ(found, l.expectInstalled ? program.string() + "/../share" : program.string());
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zen
