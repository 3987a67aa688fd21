#pragma once
// "Data/Settings.ZT" in the folder the program starts in.
#include <string>

#include "core/Settings.h"

namespace zen {

inline constexpr const char* kSettingsFolder = "Data";
inline constexpr const char* kSettingsFile = "Data/Settings.ZT";

// Creates the folder and a defaults file when missing, then reads the file.
Settings loadSettings(const std::string& startDir);
// Replaces the file atomically; false when it could not be written.
bool saveSettings(const std::string& startDir, const Settings& settings);

}  // namespace zen
