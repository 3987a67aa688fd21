#include "scores/ScoreTable.h"

#include <algorithm>

#include "core/GameContext.h"
#include "scores/NameEntry.h"

namespace zen {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    auto hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// A real entry has at most 25 bytes: "[", a name of 10, "][", a 32-bit score ("-2147483648"), "]".
// Only the start of a longer one is cut into columns, so that no row costs a frame more than a
// real one does.
constexpr std::size_t kEntryBytesLookedAt = 64;
// The widest columns of a real table: a name and the first space after it; the other nine
// spaces and the score.
constexpr std::size_t kNameColumnBytes = kMaxNameLength + 1;
constexpr std::size_t kScoreColumnBytes = 9 + 11;

}  // namespace

std::string scoreTablePath(std::string_view tableName) { return "/members/orvane/" + std::string(tableName) + ".php"; }

std::string scoreTableHeading(std::string_view tableName) {
  for (const ScoreTableInfo& t : kScoreTables) {
    if (t.name == tableName) return std::string(t.heading);
  }
  return {};
}

std::string httpGetRequest(std::string_view host, std::string_view path) {
  std::string r = "GET ";
  r += path;
  r += " HTTP/1.0\r\nHost: ";
  r += host;
  r += "\r\n\r\n";
  return r;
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

std::string fetchScoreTableText(const ScoreServerConfig& config, const net::Limits& limits, const std::string& path) {
  if (!config.hasServer()) return {};
  net::Limits bounded = limits;
  bounded.maxReplyBytes = std::min(limits.maxReplyBytes, kMaxScoreReplyBytes);
  net::Exchange ex = net::exchange(config.endpoint, httpGetRequest(config.scoreServerHost, path), bounded);
  // A reply cut off by the time limit or the size cap is not shown in part; only a 200's body is
  // a table.
  return ex.complete && replyStatus(ex.reply) == 200 ? lastBodyLine(ex.reply) : std::string();
}

void holdScoreTable(OnlineScores& scores, const std::string& text) {
  scores.scoreTokenizer->setSource(text);
  scores.scoreTokenizer->tokenize("<br>");
}

void fetchScoreTable(OnlineScores& scores, const std::string& path) {
  holdScoreTable(scores, fetchScoreTableText(scores.config, scores.limits, path));
}

ScoreColumns cutScoreEntry(const std::string& whole) {
  const std::string entry = whole.substr(0, kEntryBytesLookedAt);
  auto p = entry.find("][");
  std::string t = replaceAll(entry, "][", "          ");
  t = replaceAll(t, "[", "");
  t = replaceAll(t, "]", "");
  ScoreColumns c;
  std::size_t from = p == std::string::npos ? 0 : p;
  if (from <= t.size()) c.scorePart = t.substr(from);
  c.namePart = c.scorePart.empty() ? t : replaceAll(t, c.scorePart, "");
  c.namePart.resize(std::min(c.namePart.size(), kNameColumnBytes));
  c.scorePart.resize(std::min(c.scorePart.size(), kScoreColumnBytes));
  return c;
}

void drawScoreTable(GameContext& ctx, OnlineScores& scores, const std::string& heading) {
  Graphics& gfx = ctx.gfx;
  gfx.resetDrawState();
  gfx.setScale(0.5f, 0.5f);
  gfx.setFont(ctx.fontMain);
  Tokenizer& table = *scores.scoreTokenizer;
  const bool tracing = ctx.trace().active();
  std::string rows = "[";
  for (int i = 0; table.hasMore() && i < kScoreRows; ++i) {
    gfx.drawText(heading, 10, 0);
    ScoreColumns c = cutScoreEntry(table.nextToken());
    float y = (15.0f * static_cast<float>(i) + 20.0f) * ctx.scaleY;
    gfx.drawText(c.namePart, 10, y);
    gfx.drawText(c.scorePart, 230, y);
    if (tracing) rows += (i ? ",[" : "[") + jsonQuote(c.namePart) + "," + jsonQuote(c.scorePart) + "]";
  }
  table.rewind();
  if (tracing) ctx.trace().frame().set("scoreHeading", heading).setRaw("scoreRows", rows + "]");
  gfx.setScale(1.0f, 1.0f);
}

}  // namespace zen
