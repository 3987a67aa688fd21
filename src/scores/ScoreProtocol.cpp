#include "scores/ScoreProtocol.h"

#include <algorithm>

#include "core/ScoreTables.h"

namespace zen {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // percentEncode writes upper case only
}

}  // namespace

const char* deliveryName(Delivery d) {
  switch (d) {
    case Delivery::NotSent:
      return "notSent";
    case Delivery::NotStored:
      return "notStored";
    case Delivery::NoAnswer:
      return "noAnswer";
    case Delivery::Answered:
      return "answered";
  }
  return "?";
}

bool isScoreTableName(std::string_view tableName) {
  return std::any_of(kScoreTables.begin(), kScoreTables.end(),
                     [&](const ScoreTableInfo& t) { return t.name == tableName; });
}

std::string percentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (percentEncode(std::string_view(&c, 1)).size() == 1) {  // a byte that stays itself
      out.push_back(c);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string scoreTablePath(std::string_view tableName) { return "/members/orvane/" + std::string(tableName) + ".php"; }

std::string httpGetRequest(std::string_view host, std::string_view path) {
  std::string r = "GET ";
  r += path;
  r += " HTTP/1.0\r\nHost: ";
  r += host;
  r += "\r\n\r\n";
  return r;
}

std::string submissionRequest(std::string_view host, std::string_view password, std::string_view tableName,
                              std::string_view name, int score) {
  std::string path = scoreTablePath(tableName);
  path += "?password=" + percentEncode(password);
  path += "&name=" + percentEncode(name);
  path += "&score=" + percentEncode(std::to_string(score));
  return httpGetRequest(host, path);
}

int replyStatus(std::string_view reply) {
  // "HTTP/1.x NNN ..."
  if (reply.substr(0, 5) != "HTTP/") return 0;
  auto space = reply.find(' ');
  if (space == std::string_view::npos || space + 4 > reply.size()) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (reply[i] < '0' || reply[i] > '9') return 0;
    status = status * 10 + (reply[i] - '0');
  }
  return status;
}

std::string lastBodyLine(std::string_view reply) {
  std::string text;
  bool inBody = false;
  std::size_t pos = 0;
  while (pos < reply.size()) {
    auto nl = reply.find('\n', pos);
    auto end = nl == std::string_view::npos ? reply.size() : nl;
    std::string line;
    for (auto i = pos; i < end; ++i)
      if (reply[i] != '\r') line.push_back(reply[i]);
    pos = nl == std::string_view::npos ? reply.size() : nl + 1;
    if (inBody)
      text = std::move(line);
    else if (line.empty())
      inBody = true;
  }
  return text;
}

Delivery deliveryOfAnswer(int status) {
  switch (status) {
    case 408:  // the request did not arrive whole
    case 429:  // over the rate
    case 503:  // busy, or its storage is down
    // A proxy that could not get through. In principle also a server that died between storing
    // and answering; in practice a restart, which would otherwise lose every score sent meanwhile.
    case 502:
      return Delivery::NotStored;
  }
  if (status >= 200 && status < 300) return Delivery::Answered;
  // Redirected or refused as it stands: sent again, it would be again.
  if (status >= 300 && status < 500) return Delivery::Answered;
  // No answer, or one that cannot say: a proxy's time-out (504) may come after the server stored
  // it, and any other server error may come from past the store.
  return Delivery::NoAnswer;
}

}  // namespace zen
