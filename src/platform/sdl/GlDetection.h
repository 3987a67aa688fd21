#pragma once
// Whether this machine's OpenGL is a software rasteriser, found out without loading a GL driver
// into the game's process: the CPU renderer is much faster than GL drawn on the CPU, and a GL
// driver once loaded stays mapped (tens of megabytes for LLVM).
#include <string>
#include <string_view>

#include "platform/RendererChoice.h"

namespace zen {

// What the environment, the X server and /dev say, each cheap to learn.
struct GlClues {
  bool forcedSoftware = false;   // Mesa told to rasterise in software (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER)
  bool x11 = false;              // an X display answered
  bool directRendering = false;  // the X server offers DRI3 or DRI2
  bool nvidiaGlx = false;        // the X server's GLX is NVIDIA's
  bool gpuDevice = false;        // a render node (/dev/dri/renderD*) or an NVIDIA device exists
};

enum class GlVerdict { Software, Hardware, Unknown };

// Unknown when only making a context can tell.
GlVerdict judgeGlClues(const GlClues& clues);
GlClues gatherGlClues();

// llvmpipe, softpipe, swrast (matched within the GL_RENDERER string).
bool isSoftwareRasteriser(std::string_view glRenderer);

// Makes a GL 3.3 context in a short-lived child process and returns its GL_RENDERER; empty when
// no context could be made in time. Call before SDL is initialised (it forks).
std::string probeGlRendererInChild(int timeoutMs);

// The renderer to use: Cpu or Gl, never Auto. *why says how Auto decided.
RendererChoice decideRenderer(RendererChoice requested, std::string* why);

}  // namespace zen
