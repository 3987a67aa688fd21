/*
 * Searches linearly for an exact name; the first match wins, and an unknown name gets an empty
 * span.
 */
#include "core/EmbeddedFiles.h"

namespace zen {

std::span<const uint8_t> openEmbedded(std::string_view name) {
  for (const EmbeddedFile& f : builtInFiles()) {
    if (name == f.name) return {f.data, f.size};
  }
  return {};
}

}  // namespace zen
