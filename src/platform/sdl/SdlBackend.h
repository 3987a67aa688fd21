#pragma once
#include <memory>

#include "platform/Backend.h"
#include "platform/RendererChoice.h"

namespace zen {

// The real back end: an SDL2 window drawn by OpenGL 3.3 or by the CPU renderer, OpenAL sound,
// FreeType text. Auto picks the renderer for the machine (see GlDetection.h); tests and
// benchmarks that inspect the GL renderer get it by default. Returns a back end whose display is
// not open yet; nullptr when SDL or the renderer cannot start at all.
std::unique_ptr<Backend> makeSdlBackend(RendererChoice renderer = RendererChoice::Gl);

}  // namespace zen
