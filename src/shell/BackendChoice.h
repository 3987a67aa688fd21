#pragma once
#include <memory>

#include "platform/Backend.h"
#include "shell/CommandLine.h"

namespace zen {

// The back end the command line asks for: headless or the SDL window, drawn by the renderer
// chosen on the command line, else by ZENTARA_RENDERER, else for the machine. Headless draws
// real pictures (CPU renderer) when a screenshot or the cpu renderer is asked for, and only
// records the draws otherwise. nullptr when the window cannot be had.
std::unique_ptr<Backend> makeBackend(const CommandLine& cl);

}  // namespace zen
