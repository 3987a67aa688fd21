/*
 * Maps renderer names to RendererChoice and picks one from the command line, then the environment
 * value, then Auto.
 */
#include "platform/RendererChoice.h"

#include <string>

namespace zen {

std::optional<RendererChoice> parseRendererChoice(std::string_view name) {
  if (name == "auto") return RendererChoice::Auto;
  if (name == "gl") return RendererChoice::Gl;
  if (name == "cpu") return RendererChoice::Cpu;
  return std::nullopt;
}

RendererChoice resolveRendererChoice(std::optional<RendererChoice> commandLine, const char* environment,
                                     std::string* warning) {
  if (commandLine) return *commandLine;
  // An unset or empty variable means Auto, with no warning.
  if (!environment || !*environment) return RendererChoice::Auto;
  if (auto fromEnv = parseRendererChoice(environment)) return *fromEnv;
  *warning = "ZENTARA_RENDERER=" + std::string(environment) + " is not auto, gl or cpu; using auto";
  return RendererChoice::Auto;
}

}  // namespace zen
