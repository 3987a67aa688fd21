#include "scores/ScoreTable.h"

#include "core/GameContext.h"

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
  net::Exchange ex = net::exchange(config.endpoint, httpGetRequest(config.scoreServerHost, path), limits);
  // A reply cut off by the time limit or the size cap is not shown in part.
  return ex.complete ? lastBodyLine(ex.reply) : std::string();
}

void holdScoreTable(OnlineScores& scores, const std::string& text) {
  scores.scoreTokenizer->setSource(text);
  scores.scoreTokenizer->tokenize("<br>");
}

void fetchScoreTable(OnlineScores& scores, const std::string& path) {
  holdScoreTable(scores, fetchScoreTableText(scores.config, scores.limits, path));
}

ScoreColumns cutScoreEntry(const std::string& entry) {
  auto p = entry.find("][");
  std::string t = replaceAll(entry, "][", "          ");
  t = replaceAll(t, "[", "");
  t = replaceAll(t, "]", "");
  ScoreColumns c;
  std::size_t from = p == std::string::npos ? 0 : p;
  if (from <= t.size()) c.scorePart = t.substr(from);
  c.namePart = c.scorePart.empty() ? t : replaceAll(t, c.scorePart, "");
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
