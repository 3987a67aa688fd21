#pragma once
// Which renderer draws the game: OpenGL, the CPU compositor, or whichever suits the machine.
#include <optional>
#include <string_view>

namespace zen {

enum class RendererChoice { Auto, Gl, Cpu };

// "auto", "gl" or "cpu"; nullopt for anything else.
std::optional<RendererChoice> parseRendererChoice(std::string_view name);

// The command line's choice wins; without one, ZENTARA_RENDERER's (an unknown value there is
// reported in *warning and ignored); Auto otherwise.
RendererChoice resolveRendererChoice(std::optional<RendererChoice> commandLine, const char* environment,
                                     std::string* warning);

}  // namespace zen
