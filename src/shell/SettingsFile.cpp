#include "shell/SettingsFile.h"

#include <cstdio>

#include "platform/Files.h"

namespace zen {
namespace {

// The 43 lines read hold a few hundred bytes as the game writes them; this leaves room for a
// hand-edited file and stops a huge one from being read whole.
constexpr std::size_t kSettingsBytesRead = 64 * 1024;

std::string settingsPath(const std::string& startDir) { return startDir + "/" + kSettingsFile; }

}  // namespace

Settings loadSettings(const std::string& startDir) {
  ensureDir(startDir + "/" + kSettingsFolder);
  const std::string path = settingsPath(startDir);
  switch (fileKind(path)) {
    case FileKind::Missing:
      writeFileAtomic(path, settingsFileText(Settings{}, /*firstStart=*/true));
      break;
    case FileKind::Other:
      // Reading a FIFO or a device could wait forever or never end.
      std::fprintf(stderr, "zentara: %s is not a regular file: using the default settings, leaving it alone\n",
                   path.c_str());
      return Settings{};
    case FileKind::Regular:
      break;
  }
  const std::string bytes = readFileHead(path, kSettingsBytesRead).value_or(std::string());
  return settingsFromLines(readSettingLines(bytes, kSettingsLinesRead));
}

bool saveSettings(const std::string& startDir, const Settings& settings) {
  ensureDir(startDir + "/" + kSettingsFolder);
  const std::string path = settingsPath(startDir);
  if (fileKind(path) == FileKind::Other) {
    // Put there by someone on purpose: replacing it would lose what it is.
    std::fprintf(stderr, "zentara: settings not saved: %s is not a regular file\n", path.c_str());
    return false;
  }
  return writeFileAtomic(path, settingsFileText(settings));
}

}  // namespace zen
