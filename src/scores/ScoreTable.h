#pragma once
// The world score tables: fetching one from the score server into the game-wide tokenizer and
// drawing it on the scores menu; the game-wide state of the score service.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/ScoreTables.h"
#include "platform/net/RequestThread.h"
#include "platform/net/TcpClient.h"
#include "scores/ScoreConfig.h"
#include "scores/ScoreProtocol.h"
#include "scores/ScoreQueue.h"
#include "scores/Tokenizer.h"

namespace zen {

struct GameContext;

inline constexpr int kScoreRows = 30;

// What a request run off the frame thread brings back (see ScoreService.h).
struct TableReply {
  unsigned generation = 0;  // which table request this answers
  bool superseded = false;  // a later table request came before this one started: not fetched
  std::string heading;
  std::string text;  // the body's last line, "" when the server could not be heard
};
struct SubmissionReply {
  std::vector<std::pair<Submission, Delivery>> outcomes;  // in the order sent
  bool resend = false;                                    // taken from the queue of waiting submissions
};
using ScoreReply = std::variant<TableReply, SubmissionReply>;

// The score service's game-wide state. The shell makes one for the whole run.
struct OnlineScores {
  ScoreServerConfig config;
  net::Limits limits;  // every request is bounded by these
  // Holds the entries of the last fetched table, also while other menus are shown.
  std::shared_ptr<Tokenizer> scoreTokenizer = Tokenizer::Create("");
  std::string scoreHeading;

  ScoreQueue queue;                                          // submissions waiting to be sent again
  std::unique_ptr<net::RequestThread<ScoreReply>> requests;  // made with the first request
  unsigned tableGeneration = 0;
  std::shared_ptr<std::atomic<unsigned>> latestTable = std::make_shared<std::atomic<unsigned>>(0);
  bool resending = false;  // a batch from the queue is on its way

  OnlineScores() = default;
  OnlineScores(OnlineScores&&) = default;
  // Replacing one would drop the results its requests have not yet handed in.
  OnlineScores& operator=(OnlineScores&&) = delete;
  // Ends the requests within a moment, keeping what did not reach the server in the queue.
  ~OnlineScores();
};

// The heading shown over a table: "Worlds Best Blasters" and so on; empty for an unknown table.
std::string scoreTableHeading(std::string_view tableName);

// Holds a table's text in scoreTokenizer, split at "<br>".
void holdScoreTable(OnlineScores& scores, const std::string& text);
// Fetches the table (see fetchScoreTableText) and holds it, waiting for the network. The caller
// sets scoreHeading.
void fetchScoreTable(OnlineScores& scores, const std::string& path);

// One entry cut into its two columns, as drawn. Never wider than a real table's (names of at
// most 10 bytes, 32-bit scores): a longer entry or column is cut, so that a hostile table costs
// a frame no more than a real one.
struct ScoreColumns {
  std::string namePart;
  std::string scorePart;
};
ScoreColumns cutScoreEntry(const std::string& entry);

// Draws the held table (at most 30 rows) under `heading`; leaves the tokenizer rewound.
void drawScoreTable(GameContext& ctx, OnlineScores& scores, const std::string& heading);

}  // namespace zen
