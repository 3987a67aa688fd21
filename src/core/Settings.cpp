#include "core/Settings.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zen {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base used, so any non-digit ends the digit loop in parseSettingInt.
  return 99;
}

}  // namespace

int parseSettingInt(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && isSpace(line[i])) ++i;
  bool negative = false;
  // The sign must come before the base marker: "-$10" gives -16, while "$-10" stops at the minus
  // and gives 0.
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  int base = 10;
  if (i < line.size() && line[i] == '%') {
    base = 2;
    ++i;
  } else if (i < line.size() && line[i] == '$') {
    base = 16;
    ++i;
  }
  // Accumulate unsigned with wrap-around so absurd lengths never overflow a signed value.
  uint32_t value = 0;
  // A digit too large for the base stops the scan: "%102" reads "10" in binary and gives 2.
  for (; i < line.size() && digitValue(line[i]) < base; ++i) value = value * base + digitValue(line[i]);
  // The negation wraps in unsigned arithmetic, so the cast back yields the negative value, "-5"
  // giving -5.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

float parseSettingReal(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && isSpace(line[i])) ++i;
  // start includes the sign so that strtof sees it.
  size_t start = i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  size_t digits = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
    ++i;
    ++digits;
  }
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
      ++i;
      ++digits;
    }
  }
  // A sign or point alone, such as "-.", has no digits and gives 0.
  if (digits == 0) return 0.0f;
  size_t end = i;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    size_t j = i + 1;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) {
      ++j;
      ++expDigits;
    }
    // An exponent marker without digits is left out of the text, so "3e" parses as 3.
    if (expDigits > 0) end = j;
  }
  // Copying gives strtof a NUL-terminated buffer, which a string_view need not have.
  std::string text(line.substr(start, end - start));
  return std::strtof(text.c_str(), nullptr);
}

std::string formatSettingReal(float value) {
  double v = value;
  if (!std::isfinite(v)) v = 0;
  int exponent = (v == 0) ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
  char buf[64];
  if (exponent >= -4 && exponent <= 8) {
    // Round to nine significant digits first: rounding may carry into a new digit.
    std::snprintf(buf, sizeof buf, "%.8e", v);
    // Rounding can raise the exponent: 9.9999999996 becomes "1.00000000e+01", so exponent 1 and 7
    // decimals give "10.0000000"; 2 gives exponent 0 and "2.00000000".
    exponent = std::atoi(std::strchr(buf, 'e') + 1);
    int decimals = 8 - exponent;
    if (decimals < 0) decimals = 0;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Once the exponent reaches 8 there are no decimals and %.0f prints no point, so a value near
    // 1e8 ends in a bare ".".
    if (s.find('.') == std::string::npos) s += ".";
    return s;
  }
  // Values below 1e-4 or from 1e9 up are written in exponent form with a capital E.
  std::snprintf(buf, sizeof buf, "%.8E", v);
  return buf;
}

std::vector<std::string> readSettingLines(std::string_view bytes, int maxLines) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // Always returns exactly maxLines entries; each line read after the bytes run out is empty.
  for (int n = 0; n < maxLines; ++n) {
    std::string line;
    while (pos < bytes.size()) {
      char c = bytes[pos++];
      // A NUL ends the current line like LF, and the bytes after it start the next line.
      if (c == '\n' || c == '\0') break;
      if (c != '\r') line.push_back(c);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Settings settingsFromLines(const std::vector<std::string>& lines) {
  auto line = [&](int n) -> std::string_view {
    // Line numbers are 1-based. A missing line parses to 0, not to the field's default, and leaves
    // an axis name empty.
    return n - 1 < static_cast<int>(lines.size()) ? std::string_view(lines[n - 1]) : std::string_view();
  };
  auto i = [&](int n) { return parseSettingInt(line(n)); };
  Settings s;
  s.soundOn = i(1);
  s.musicOn = i(2);
  s.autoFire = i(3);
  s.shrapnelOn = i(4);
  s.fpsCounterOn = i(5);
  s.controlScheme = i(6);
  s.spareFlag = i(7);
  s.keyUp = i(8);
  s.keyDown = i(9);
  s.keyLeft = i(10);
  s.keyRight = i(11);
  s.joyFireUpButton = i(12);
  s.joyFireDownButton = i(13);
  s.joyFireLeftButton = i(14);
  s.joyFireRightButton = i(15);
  s.highestWave = i(16);
  s.joyModifier = i(17);
  s.joyPort = i(18);
  s.joyMoveXAxis = line(19);
  s.joyMoveYAxis = line(20);
  s.joyFireXAxis = line(21);
  s.joyFireYAxis = line(22);
  s.joySuicideButton = i(23);
  s.keySuicide = i(24);
  s.joyPauseButton = i(25);
  s.joyDualAnalog = i(26);
  s.screenWidth = i(27);
  s.screenHeight = i(28);
  s.screenDepth = i(29);
  s.mouseShootButton = i(30);
  s.mouseSuicideButton = i(31);
  s.mousePauseButton = i(32);
  s.keyLockFire = i(33);
  s.joyThreshold = parseSettingReal(line(34));
  return s;
}

std::string settingsFileText(const Settings& s, bool firstStart) {
  std::string out;
  auto put = [&](const std::string& text) {
    out += text;
    out += "\r\n";
  };
  auto num = [&](int v) { put(std::to_string(v)); };
  for (int v : {s.soundOn, s.musicOn, s.autoFire, s.shrapnelOn, s.fpsCounterOn, s.controlScheme, s.spareFlag, s.keyUp,
                s.keyDown, s.keyLeft, s.keyRight, s.joyFireUpButton, s.joyFireDownButton, s.joyFireLeftButton,
                s.joyFireRightButton, s.highestWave, s.joyModifier, s.joyPort})
    num(v);
  for (const std::string* axis : {&s.joyMoveXAxis, &s.joyMoveYAxis, &s.joyFireXAxis, &s.joyFireYAxis}) put(*axis);
  for (int v : {s.joySuicideButton, s.keySuicide, s.joyPauseButton, s.joyDualAnalog, s.screenWidth, s.screenHeight,
                s.screenDepth, s.mouseShootButton, s.mouseSuicideButton, s.mousePauseButton, s.keyLockFire})
    num(v);
  // The file made on a first start carries the threshold as a bare "2".
  put(firstStart ? std::string("2") : formatSettingReal(s.joyThreshold));
  for (int n = 35; n <= kSettingsLinesWritten; ++n) put("0");
  return out;
}

}  // namespace zen
