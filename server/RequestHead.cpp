#include "RequestHead.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zscore {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The library counts a body's length in 64 bits and reads a longer one as
// something else.
bool fitsIn64Bits(std::string_view digits) {
  constexpr std::string_view kMax = "18446744073709551615";
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  return digits.size() < kMax.size() || (digits.size() == kMax.size() && digits <= kMax);
}

struct RequestLine {
  std::string_view method, target, version;
};

RequestLine splitRequestLine(std::string_view line) {
  RequestLine parts;
  auto firstSpace = line.find(' ');
  auto lastSpace = line.rfind(' ');
  parts.method = line.substr(0, firstSpace);
  if (firstSpace == std::string_view::npos) return parts;
  if (lastSpace == firstSpace) {
    parts.target = line.substr(firstSpace + 1);
    return parts;
  }
  parts.target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  parts.version = line.substr(lastSpace + 1);
  return parts;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 0 when the library may have the request line, else the status to refuse
// it with. The library answers a missing method or version by closing
// without a word, and others with replies of its own that say nothing of
// their content.
unsigned judgeRequestLine(std::string_view line, const RequestLine& parts) {
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return 400;
  const auto& v = parts.version;
  if (parts.method.empty() || v.size() != 8 || v.substr(0, 5) != "HTTP/" || !isDigit(v[5]) || v[6] != '.' ||
      !isDigit(v[7]))
    return 400;
  return v[5] == '1' ? 0 : 505;
}

// What the header lines say, as far as the checks need: 0 when the library
// may have them, else the status to refuse them with.
unsigned judgeHeaders(std::string_view headers, bool needsHost) {
  int hosts = 0;
  std::size_t lines = 0;
  std::optional<std::string_view> length;
  while (!headers.empty()) {
    auto nl = headers.find('\n');
    auto line = headers.substr(0, nl);
    headers.remove_prefix(nl == std::string_view::npos ? headers.size() : nl + 1);
    if (line.empty() || line == "\r") continue;  // the blank line that ends the head
    if (++lines > kMaxHeaderLines) return 431;
    // A line that goes on from the one before it, which the first cannot.
    if (line.front() == ' ' || line.front() == '\t') {
      if (lines == 1) return 400;
      continue;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return 400;
    auto name = line.substr(0, colon);
    auto value = trimmed(line.substr(colon + 1));
    if (equalsNoCase(name, "host")) ++hosts;
    if (equalsNoCase(name, "content-length")) {
      if (!allDigits(value) || !fitsIn64Bits(value) || (length && *length != value)) return 400;
      length = value;
    }
  }
  return !needsHost || hosts == 1 ? 0 : 400;
}

HeadLook refused(HeadLook look, unsigned status) {
  look.state = HeadState::Refused;
  look.status = status;
  return look;
}

}  // namespace

HeadLook lookAtHead(std::string_view bytes) {
  HeadLook look;
  // Ours to answer once it cannot end within the limit.
  const bool full = bytes.size() >= kMaxHeadBytes;
  // Empty lines before the request line are allowed.
  std::size_t start = bytes.find_first_not_of("\r\n");
  if (start == std::string_view::npos) return full ? refused(look, 400) : look;
  auto head = bytes.substr(start);
  auto lineEnd = head.find('\n');
  if (lineEnd == std::string_view::npos) {
    look.method = head.substr(0, head.find(' '));
    return full ? refused(look, 414) : look;
  }
  auto requestLine = head.substr(0, lineEnd);
  if (!requestLine.empty() && requestLine.back() == '\r') requestLine.remove_suffix(1);
  const RequestLine parts = splitRequestLine(requestLine);
  look.method = parts.method;
  look.target = parts.target;
  if (unsigned status = judgeRequestLine(requestLine, parts)) return refused(look, status);
  std::size_t end = std::string_view::npos;
  for (auto at = lineEnd; at != std::string_view::npos; at = head.find('\n', at + 1)) {
    auto next = at + 1;
    if (next < head.size() && head[next] == '\r') ++next;
    if (next < head.size() && head[next] == '\n') {
      end = next + 1;
      break;
    }
  }
  if (end == std::string_view::npos) return full ? refused(look, 431) : HeadLook{};
  bool needsHost = parts.version.size() == 8 && parts.version[7] >= '1';
  auto headers = head.substr(lineEnd + 1, end - lineEnd - 1);
  if (unsigned status = judgeHeaders(headers, needsHost)) return refused(look, status);
  look.state = HeadState::Complete;
  return look;
}

}  // namespace zscore
