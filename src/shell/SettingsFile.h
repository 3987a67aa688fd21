#pragma once
// "Data/Settings.ZT" in the folder the program starts in.
#include <string>

#include "core/Settings.h"

namespace zen {

inline constexpr const char* kSettingsFolder = "Data";
inline constexpr const char* kSettingsFile = "Data/Settings.ZT";

// Creates the folder and a defaults file when missing, then reads the start of the file. When the
// name is taken by something other than a regular file (a FIFO, a device), the defaults are used
// and stderr says why.
Settings loadSettings(const std::string& startDir);
// Replaces the file atomically; false when it could not be written or is not a regular file
// (left alone, with a word on stderr).
bool saveSettings(const std::string& startDir, const Settings& settings);

}  // namespace zen
