#pragma once
// The world score tables: fetching one from the score server into the game-wide tokenizer and
// drawing it on the scores menu.
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/TcpClient.h"
#include "scores/ScoreConfig.h"
#include "scores/Tokenizer.h"

namespace zen {

struct GameContext;

inline constexpr int kScoreRows = 30;

// The score service's game-wide state. The shell makes one for the whole run.
struct OnlineScores {
  ScoreServerConfig config;
  net::Limits limits;  // every request is bounded by these
  // Holds the entries of the last fetched table, also while other menus are shown.
  std::shared_ptr<Tokenizer> scoreTokenizer = Tokenizer::Create("");
  std::string scoreHeading;
};

// "ZTarcade7" -> "/members/orvane/ZTarcade7.php"
std::string scoreTablePath(std::string_view tableName);
// The heading shown over a table: "Worlds Best Blasters" and so on; empty for an unknown table.
std::string scoreTableHeading(std::string_view tableName);

// The request line, the Host header and the empty line, each ending in CR LF.
std::string httpGetRequest(std::string_view host, std::string_view path);

// The last line of a reply's body (headers end at the first empty line); "" when there is none.
// A line feed that ends the body ends its last line and does not start an empty one.
std::string lastBodyLine(std::string_view reply);

// Fetches the table at `path` into scoreTokenizer (split at "<br>"). A server that cannot be
// reached, answers too slowly or too much leaves one empty entry. The caller sets scoreHeading.
void fetchScoreTable(OnlineScores& scores, const std::string& path);

// One entry cut into its two columns, as drawn.
struct ScoreColumns {
  std::string namePart;
  std::string scorePart;
};
ScoreColumns cutScoreEntry(const std::string& entry);

// Draws the held table (at most 30 rows) under `heading`; leaves the tokenizer rewound.
void drawScoreTable(GameContext& ctx, OnlineScores& scores, const std::string& heading);

}  // namespace zen
