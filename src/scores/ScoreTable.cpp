#include "scores/ScoreTable.h"

#include <algorithm>

#include "core/GameContext.h"
#include "scores/ScoreExchange.h"
#include "scores/ScoreProtocol.h"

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

std::string scoreTableHeading(std::string_view tableName) {
  for (const ScoreTableInfo& t : kScoreTables) {
    if (t.name == tableName) return std::string(t.heading);
  }
  return {};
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
