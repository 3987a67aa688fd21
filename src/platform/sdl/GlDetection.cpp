/*
 * Chooses between the CPU and GL renderers. Cheap clues from the environment, /dev and the X
 * server are gathered and judged first. Only when they settle nothing does a forked child make a
 * GL 3.3 context and send back its GL_RENDERER string through a pipe, so the GL driver is never
 * loaded into the game's process.
 */
#include "platform/sdl/GlDetection.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <epoxy/gl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zen {
namespace {

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  // Any non-empty value other than "0" or "false" counts as set, so "1" or "yes" do; an unset or
  // empty variable does not.
  return v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
}

bool anyDeviceNamed(const char* dir, std::string_view prefix) {
  // With the error_code overload, a missing or unreadable directory does not throw: the loop sees
  // no entries and the answer is false.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().filename().string().starts_with(prefix)) return true;
  return false;
}

bool hasExtension(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, name, &opcode, &event, &error) == True;
}

// Runs only in the forked child. It writes the renderer name, or nothing when any step fails, then
// leaves with _exit so the parent's atexit handlers and stdio buffers are not run a second time.
[[noreturn]] void probeAndExit(int out) {
  std::string renderer;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (c && SDL_GL_MakeCurrent(w, c) == 0) {
      const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      if (name) renderer = name;
    }
  }
  const ssize_t written = write(out, renderer.data(), renderer.size());
  _exit(written == static_cast<ssize_t>(renderer.size()) ? 0 : 1);
}

}  // namespace

GlVerdict judgeGlClues(const GlClues& c) {
  // NVIDIA's driver ignores Mesa's variables.
  if (c.nvidiaGlx) return GlVerdict::Hardware;
  // This comes after the NVIDIA test because the forced-software variables do not sway NVIDIA's
  // driver.
  if (c.forcedSoftware || !c.gpuDevice) return GlVerdict::Software;
  // GLX without direct rendering (Xvfb, a remote display) is drawn by Mesa in software.
  if (c.x11 && !c.directRendering) return GlVerdict::Software;
  return GlVerdict::Unknown;
}

GlClues gatherGlClues() {
  GlClues c;
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  // A GALLIUM_DRIVER naming llvmpipe, softpipe or swrast counts as forced software, by the same
  // name match used on the renderer string.
  c.forcedSoftware = envSet("LIBGL_ALWAYS_SOFTWARE") || (gallium && isSoftwareRasteriser(gallium));
  c.gpuDevice = anyDeviceNamed("/dev/dri", "renderD") || anyDeviceNamed("/dev", "nvidia");
  if (Display* d = XOpenDisplay(nullptr)) {
    c.x11 = true;
    c.directRendering = hasExtension(d, "DRI3") || hasExtension(d, "DRI2");
    c.nvidiaGlx = hasExtension(d, "NV-GLX");
    XCloseDisplay(d);
  }
  return c;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

std::string probeGlRendererInChild(int timeoutMs) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    probeAndExit(fds[1]);
  }
  close(fds[1]);
  std::string renderer;
  pollfd p{fds[0], POLLIN, 0};
  std::array<char, 256> buf;
  // The child writes once and exits: read until end of file or the time is up.
  while (poll(&p, 1, timeoutMs) > 0) {
    const ssize_t n = read(fds[0], buf.data(), buf.size());
    if (n <= 0) break;
    renderer.append(buf.data(), static_cast<size_t>(n));
  }
  close(fds[0]);
  kill(pid, SIGKILL);  // harmless when it has exited; ends a child stuck in a driver
  waitpid(pid, nullptr, 0);
  return renderer;
}

RendererChoice decideRenderer(RendererChoice requested, std::string* why) {
  if (requested != RendererChoice::Auto) {
    *why = requested == RendererChoice::Cpu ? "cpu renderer asked for" : "gl renderer asked for";
    return requested;
  }
  switch (judgeGlClues(gatherGlClues())) {
    case GlVerdict::Software:
      *why = "OpenGL here would be a software rasteriser";
      return RendererChoice::Cpu;
    case GlVerdict::Hardware:
      *why = "OpenGL here is NVIDIA's";
      return RendererChoice::Gl;
    case GlVerdict::Unknown:
      break;
  }
  // An empty answer covers a child that failed, crashed or ran past the three seconds; each of
  // these picks Cpu.
  const std::string renderer = probeGlRendererInChild(3000);
  if (renderer.empty()) {
    *why = "no OpenGL 3.3 context could be made";
    return RendererChoice::Cpu;
  }
  *why = "OpenGL renderer: " + renderer;
  return isSoftwareRasteriser(renderer) ? RendererChoice::Cpu : RendererChoice::Gl;
}

}  // namespace zen
