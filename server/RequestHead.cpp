#include "RequestHead.h"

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

// What the header lines say, as far as the checks need.
bool headersAcceptable(std::string_view headers, bool needsHost) {
  int hosts = 0;
  std::optional<std::string_view> length;
  while (!headers.empty()) {
    auto nl = headers.find('\n');
    auto line = headers.substr(0, nl);
    headers.remove_prefix(nl == std::string_view::npos ? headers.size() : nl + 1);
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;  // the library judges the rest
    auto name = line.substr(0, colon);
    auto value = trimmed(line.substr(colon + 1));
    if (equalsNoCase(name, "host")) ++hosts;
    if (equalsNoCase(name, "content-length")) {
      if (!allDigits(value) || (length && *length != value)) return false;
      length = value;
    }
  }
  return !needsHost || hosts == 1;
}

}  // namespace

HeadLook lookAtHead(std::string_view bytes) {
  HeadLook look;
  // Empty lines before the request line are allowed.
  std::size_t start = bytes.find_first_not_of("\r\n");
  if (start == std::string_view::npos) {
    if (bytes.size() >= kMaxHeadBytes) look.state = HeadState::Complete;
    return look;
  }
  auto head = bytes.substr(start);
  auto lineEnd = head.find('\n');
  std::size_t end = std::string_view::npos;
  for (auto at = lineEnd; at != std::string_view::npos; at = head.find('\n', at + 1)) {
    auto next = at + 1;
    if (next < head.size() && head[next] == '\r') ++next;
    if (next < head.size() && head[next] == '\n') {
      end = next + 1;
      break;
    }
  }
  if (end == std::string_view::npos) {
    if (bytes.size() >= kMaxHeadBytes) look.state = HeadState::Complete;
    return look;
  }
  auto requestLine = head.substr(0, lineEnd);
  if (!requestLine.empty() && requestLine.back() == '\r') requestLine.remove_suffix(1);
  auto firstSpace = requestLine.find(' ');
  auto lastSpace = requestLine.rfind(' ');
  look.method = requestLine.substr(0, firstSpace);
  if (firstSpace != std::string_view::npos && lastSpace > firstSpace)
    look.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  look.state = HeadState::Bad;
  for (char c : requestLine)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return look;
  auto version = lastSpace == std::string_view::npos ? std::string_view{} : requestLine.substr(lastSpace + 1);
  bool needsHost = version.size() == 8 && version.substr(0, 7) == "HTTP/1." && version[7] >= '1';
  auto headers = head.substr(lineEnd + 1, end - lineEnd - 1);
  if (!headersAcceptable(headers, needsHost)) return look;
  look.state = HeadState::Complete;
  return look;
}

}  // namespace zscore
