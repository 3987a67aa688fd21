// The score server's web view of the world tables: HTML pages for people and
// JSON for tools. Pure text building, no I/O, so that tests drive it directly.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScoreRules.h"

namespace zscore {

// How a table shows on the web. Same order as tableNames().
struct WebTable {
  std::string_view id;       // as stored and as the game asks for it
  std::string_view slug;     // its page is "/<slug>", its JSON "/<slug>.json"
  std::string_view title;    // the mode, as the game's menu names it
  std::string_view heading;  // the game's own heading over the table
};
const std::array<WebTable, 4>& webTables();

// Entries per table on the front page; a table's own page shows all it keeps.
inline constexpr std::size_t kFrontPageRows = 10;

// Names are stored as the bytes the game sent, one Latin-1 character each.
// Both escapes take those bytes and give UTF-8.
//
// Text for an HTML element or a quoted attribute. Control characters, which
// have no glyph and are not allowed in an HTML document, show as U+FFFD.
std::string htmlFromLatin1(std::string_view latin1);
// A JSON string, quotes included. '<', '>' and '&' are escaped too, so that
// the text stays inert should it ever be pasted into a page.
std::string jsonFromLatin1(std::string_view latin1);

// "1,234,567"; "-5".
std::string groupedScore(std::int32_t score);

// `tables` holds each table's best entries, in webTables() order.
std::string renderFrontPage(const std::vector<std::vector<Entry>>& tables);
std::string renderTablePage(std::size_t table, const std::vector<Entry>& rows);
// {"table":"arcade","title":"Arcade","entries":[{"rank":1,"name":"...","score":300},...]}
std::string renderTableJson(std::size_t table, const std::vector<Entry>& rows);

struct WebRoute {
  enum class View { Front, TablePage, TableJson };
  View view = View::Front;
  std::size_t table = 0;  // index into webTables(), for the table views
};
// The view a (raw, undecoded) request path asks for; nullopt for any other path.
std::optional<WebRoute> webRoute(std::string_view path);

}  // namespace zscore
