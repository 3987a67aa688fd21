/*
 * Builds the web view's text: a fixed list of four tables, the escaping of stored Latin-1 names
 * into UTF-8 HTML or JSON, thousands-grouped scores, the front page, each table's page and JSON,
 * and the mapping from a request path to one of those views. Both page kinds share pageStart,
 * pageEnd and scoreTable, and the JSON is written by hand.
 */
#include "WebPage.h"

#include <cstdio>

namespace zscore {

const std::array<WebTable, 4>& webTables() {
  // Built once on first call; its order must match tableNames(), since the same indexes are used
  // by the cache and the site.
  static const std::array<WebTable, 4> tables = {{
      {"ZTarcade7", "arcade", "Arcade", "Worlds Best Blasters"},
      {"ZTextend7", "extend", "Extend", "Worlds Best Survivors"},
      {"ZTsurvival7", "survival", "Survival", "Worlds Best Survivors"},
      {"ZTasteroids7", "asteroids", "Asteroid", "Worlds Best Asteroid Blasters"},
  }};
  return tables;
}

namespace {

// C0 controls, DEL, and the C1 controls 0x80 to 0x9f.
bool isControl(unsigned char c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

// A Latin-1 character is the code point of the same number.
void appendLatin1AsUtf8(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else {
    // Two-byte UTF-8: e.g. 0xE9 gives 0xC3 then 0xA9.
    out.push_back(static_cast<char>(0xc0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}

}  // namespace

std::string htmlFromLatin1(std::string_view latin1) {
  std::string out;
  // Only a size hint; entities and two-byte characters grow past it.
  out.reserve(latin1.size() + 8);
  for (char ch : latin1) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      // Escaping all five characters lets the same text go in element content or an attribute
      // quoted either way.
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Written as the UTF-8 bytes of U+FFFD.
        if (isControl(c))
          out += "\xEF\xBF\xBD";
        else
          appendLatin1AsUtf8(out, c);
    }
  }
  return out;
}

std::string jsonFromLatin1(std::string_view latin1) {
  std::string out = "\"";
  for (char ch : latin1) {
    auto c = static_cast<unsigned char>(ch);
    // Quote and backslash take a backslash escape; every other byte is written as a single
    // character.
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (isControl(c) || c == '<' || c == '>' || c == '&') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      appendLatin1AsUtf8(out, c);
    }
  }
  out.push_back('"');
  return out;
}

std::string groupedScore(std::int32_t score) {
  // E.g. -1234567: digits "-1234567", sign 1; commas go before i=2 and i=5, where 6 and 3 digits
  // remain, giving "-1,234,567".
  std::string digits = std::to_string(score);
  std::size_t sign = score < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

namespace {

constexpr std::string_view kSiteName = "Zentara";

std::string pageStart(std::string_view title) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"dark\">\n"
      "<title>";
  // Inserted as given; callers here build titles only from fixed table text.
  out += title;
  out +=
      "</title>\n"
      "<link rel=\"stylesheet\" href=\"/site.css\">\n"
      "<link rel=\"icon\" href=\"/favicon.svg\" type=\"image/svg+xml\">\n"
      "</head>\n"
      "<body>\n"
      "<header class=\"site\"><a class=\"logo\" href=\"/\">";
  out += kSiteName;
  out += "</a><p class=\"tagline\">World high scores</p></header>\n";
  return out;
}

std::string pageEnd() {
  std::string out = "<footer class=\"site\"><p>JSON for tools:";
  // The footer links every table's JSON, in webTables() order.
  for (const auto& t : webTables()) {
    out += " <a href=\"/";
    out += t.slug;
    out += ".json\">";
    out += t.slug;
    out += ".json</a>";
  }
  out +=
      "</p><p>Set in Jura (&copy; 2009 Daniel Johnson, 2016 Alexei Vanyashin), under the "
      "<a href=\"/fonts/OFL.txt\">SIL Open Font License</a>.</p></footer>\n"
      "</body>\n"
      "</html>\n";
  return out;
}

// The rows shown, ranked from 1; `limit` cuts the table short.
std::string scoreTable(const std::vector<Entry>& rows, std::size_t limit) {
  // An empty table shows a paragraph instead of a table with no rows.
  if (rows.empty()) return "<p class=\"empty\">No scores yet.</p>\n";
  std::string out =
      "<table class=\"scores\">\n"
      "<thead><tr><th scope=\"col\" class=\"rank\">#</th>"
      "<th scope=\"col\" class=\"name\">Name</th>"
      "<th scope=\"col\" class=\"score\">Score</th></tr></thead>\n"
      "<tbody>\n";
  // Ranks are positions plus one, so rows must arrive best first; limit stops early.
  for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
    out += "<tr><td class=\"rank\">";
    out += std::to_string(i + 1);
    out += "</td><td class=\"name\">";
    out += htmlFromLatin1(rows[i].name);
    out += "</td><td class=\"score\">";
    out += groupedScore(rows[i].score);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
  return out;
}

void appendBoardHeading(std::string& out, const WebTable& t, std::string_view level) {
  out += '<';
  // level is "h2" on the front page and "h1" on a table's own page.
  out += level;
  out += "><a href=\"/";
  out += t.slug;
  out += "\">";
  out += t.title;
  out += "</a></";
  out += level;
  out += ">\n<p class=\"heading\">";
  out += t.heading;
  out += "</p>\n";
}

}  // namespace

std::string renderFrontPage(const std::vector<std::vector<Entry>>& tables) {
  std::string out = pageStart(std::string(kSiteName) + " world high scores");
  out += "<main class=\"boards\">\n";
  for (std::size_t t = 0; t < webTables().size(); ++t) {
    const auto& info = webTables()[t];
    // A tables vector shorter than webTables() renders the missing ones as "No scores yet."
    // instead of reading past its end.
    static const std::vector<Entry> none;
    const auto& rows = t < tables.size() ? tables[t] : none;
    out += "<section class=\"board\" id=\"";
    out += info.slug;
    out += "\">\n";
    appendBoardHeading(out, info, "h2");
    out += scoreTable(rows, kFrontPageRows);
    // E.g. 25 rows show the top 10 and a link "All 25".
    if (rows.size() > kFrontPageRows) {
      out += "<p class=\"more\"><a href=\"/";
      out += info.slug;
      out += "\">All ";
      out += std::to_string(rows.size());
      out += " &rarr;</a></p>\n";
    }
    out += "</section>\n";
  }
  out += "</main>\n";
  out += pageEnd();
  return out;
}

std::string renderTablePage(std::size_t table, const std::vector<Entry>& rows) {
  // at() throws std::out_of_range for an index past the four tables.
  const auto& info = webTables().at(table);
  std::string out = pageStart(std::string(info.title) + " | " + std::string(kSiteName) + " world high scores");
  out += "<nav class=\"tables\">";
  for (const auto& other : webTables()) {
    out += "<a href=\"/";
    out += other.slug;
    out += '"';
    // Address comparison works because both references point into the same static array.
    if (&other == &info) out += " aria-current=\"page\"";
    out += '>';
    out += other.title;
    out += "</a>";
  }
  out += "</nav>\n<main class=\"boards single\">\n<section class=\"board\" id=\"";
  out += info.slug;
  out += "\">\n";
  appendBoardHeading(out, info, "h1");
  // Limit is the row count, so the whole table shows.
  out += scoreTable(rows, rows.size());
  out += "</section>\n</main>\n";
  out += pageEnd();
  return out;
}

std::string renderTableJson(std::size_t table, const std::vector<Entry>& rows) {
  const auto& info = webTables().at(table);
  std::string out = "{\"table\":\"";
  out += info.slug;
  out += "\",\"title\":\"";
  out += info.title;
  out += "\",\"entries\":[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"rank\":";
    out += std::to_string(i + 1);
    out += ",\"name\":";
    out += jsonFromLatin1(rows[i].name);
    out += ",\"score\":";
    // The plain number, not grouped as on the pages.
    out += std::to_string(rows[i].score);
    out += '}';
  }
  out += "]}\n";
  return out;
}

std::optional<WebRoute> webRoute(std::string_view path) {
  if (path == "/") return WebRoute{WebRoute::View::Front, 0};
  // Anything else must be "/" and at least one more character.
  if (path.size() < 2 || path[0] != '/') return std::nullopt;
  auto name = path.substr(1);
  auto view = WebRoute::View::TablePage;
  constexpr std::string_view kJson = ".json";
  // Strictly longer than ".json", so "/.json" stays a name and is not stripped to nothing; e.g.
  // "/arcade.json" becomes "arcade" as TableJson.
  if (name.size() > kJson.size() && name.substr(name.size() - kJson.size()) == kJson) {
    name.remove_suffix(kJson.size());
    view = WebRoute::View::TableJson;
  }
  // Exact match on the raw text, so a percent-encoded slug does not route.
  for (std::size_t t = 0; t < webTables().size(); ++t)
    if (webTables()[t].slug == name) return WebRoute{view, t};
  return std::nullopt;
}

}  // namespace zscore
