// Settings file: any bytes read, written and read back give the same settings, and the written
// file is always 46 CR LF lines.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Settings.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
  }
}

// A CR must be followed by LF and an LF preceded by CR, so counting LFs counts whole CR LF line
// ends; a trailing LF means no unfinished last line.
void checkWrittenFile(const std::string& text) {
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    check(text[i] != '\0', "NUL in the written file");
    if (text[i] == '\r') {
      check(i + 1 < text.size() && text[i + 1] == '\n', "CR without LF in the written file");
    } else if (text[i] == '\n') {
      check(i > 0 && text[i - 1] == '\r', "LF without CR in the written file");
      ++lines;
    }
  }
  check(lines == zen::kSettingsLinesWritten, "written file is not 46 lines");
  check(!text.empty() && text.back() == '\n', "written file does not end its last line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Whatever the input holds, reading yields exactly kSettingsLinesRead lines, checked below.
  auto lines = zen::readSettingLines(bytes, zen::kSettingsLinesRead);
  check(lines.size() == static_cast<size_t>(zen::kSettingsLinesRead), "wrong number of lines read");
  for (const auto& l : lines)
    check(l.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos, "line break kept inside a line");

  zen::Settings first = zen::settingsFromLines(lines);
  std::string written = zen::settingsFileText(first);
  checkWrittenFile(written);

  // The round trip is judged by comparing the written texts, so every field is covered without
  // comparing Settings directly.
  zen::Settings second = zen::settingsFromLines(zen::readSettingLines(written, zen::kSettingsLinesRead));
  check(zen::settingsFileText(second) == written, "settings changed on a write/read round trip");
  // A NaN threshold never equals itself, so only finite values are compared.
  if (std::isfinite(first.joyThreshold))
    check(second.joyThreshold == first.joyThreshold, "threshold changed on a round trip");

  // Any finite threshold survives its own text form exactly.
  if (size >= 4) {
    // The first four input bytes are taken as a float in the machine's byte order, so the fuzzer
    // reaches any bit pattern, including subnormals and extreme exponents.
    float f;
    std::memcpy(&f, data, 4);
    if (std::isfinite(f)) {
      std::string text = zen::formatSettingReal(f);
      check(zen::parseSettingReal(text) == f, "formatSettingReal/parseSettingReal round trip");
    }
  }
  // A first-start file reads back as the defaults.
  if (size == 0) {
    // Run only for the empty input, so this fixed case is checked once rather than on every input.
    std::string fresh = zen::settingsFileText(zen::Settings{}, true);
    checkWrittenFile(fresh);
    zen::Settings d = zen::settingsFromLines(zen::readSettingLines(fresh, zen::kSettingsLinesRead));
    check(zen::settingsFileText(d) == zen::settingsFileText(zen::Settings{}), "first-start file");
  }
  return 0;
}
