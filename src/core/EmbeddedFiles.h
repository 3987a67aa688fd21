#pragma once
// Files built into the program (wave files, fonts), opened by their registered names.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zen {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  size_t size;
};

// All built-in files in registration order: the fifty waves, then "OV02.TTF" and "OV01.TTF".
const std::vector<EmbeddedFile>& builtInFiles();

// A read-only view of a registered file; empty when the name is not registered.
std::span<const uint8_t> openEmbedded(std::string_view name);

}  // namespace zen
