#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FramePump.h"
#include "platform/RendererChoice.h"

namespace zen {

struct CommandLine {
  AutomationOptions automation;
  bool headless = false;
  std::optional<RendererChoice> renderer;  // unset: ZENTARA_RENDERER, else auto
  std::optional<uint64_t> seed;
  bool help = false;
};

// nullopt with a message in error when an option is unknown or lacks its value.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* commandLineHelp();

}  // namespace zen
