#include "shell/BackendChoice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef ZENTARA_HAS_SDL
#include "platform/sdl/SdlBackend.h"
#endif

namespace zen {

std::unique_ptr<Backend> makeBackend(const CommandLine& cl) {
  std::string warning;
  const RendererChoice renderer = resolveRendererChoice(cl.renderer, std::getenv("ZENTARA_RENDERER"), &warning);
  if (!warning.empty()) std::fprintf(stderr, "zentara: %s\n", warning.c_str());
#ifdef ZENTARA_HAS_SDL
  if (!cl.headless) return makeSdlBackend(renderer);
#endif
  // Without a display there is no GL: the CPU renderer draws when a picture is wanted.
  return makeHeadlessBackend(!cl.automation.screenshotPath.empty() || renderer == RendererChoice::Cpu);
}

}  // namespace zen
