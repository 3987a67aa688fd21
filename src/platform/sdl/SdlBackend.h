#pragma once
#include <memory>

#include "platform/Backend.h"

namespace zen {

// The real back end: SDL2 window with an OpenGL 3.3 core canvas, OpenAL sound, FreeType text.
// Returns a back end whose display is not open yet; nullptr when SDL cannot start at all.
std::unique_ptr<Backend> makeSdlBackend();

}  // namespace zen
