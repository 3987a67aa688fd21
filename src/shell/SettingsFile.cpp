#include "shell/SettingsFile.h"

#include "platform/Files.h"

namespace zen {

Settings loadSettings(const std::string& startDir) {
  ensureDir(startDir + "/" + kSettingsFolder);
  std::string path = startDir + "/" + kSettingsFile;
  if (!fileExists(path)) writeFileAtomic(path, settingsFileText(Settings{}, /*firstStart=*/true));
  std::string bytes = readWholeFile(path).value_or(std::string());
  return settingsFromLines(readSettingLines(bytes, kSettingsLinesRead));
}

bool saveSettings(const std::string& startDir, const Settings& settings) {
  ensureDir(startDir + "/" + kSettingsFolder);
  return writeFileAtomic(startDir + "/" + kSettingsFile, settingsFileText(settings));
}

}  // namespace zen
