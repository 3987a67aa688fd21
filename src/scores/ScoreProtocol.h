#pragma once
// What the game and the score server say to each other, as plain text in and out: a submission
// and how far it got, the percent-encoding of its values, the fetch and submission requests, the
// reading of a reply (its status and the last line of its body) and what an answer proves about a
// submission. No sockets here: the exchanges that carry these bytes, the queue file that reuses
// the encoding and the fuzzers all build on it, so it depends on nothing of theirs.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zen {

inline constexpr std::size_t kMaxNameLength = 10;

struct Submission {
  std::string table;  // "ZTarcade7" and so on
  std::string name;   // the bytes typed, at most 10
  int score = 0;
  bool operator==(const Submission&) const = default;
};

// How far a submission got, as far as the answer proves it.
enum class Delivery {
  NotSent,    // no connection, or the request could not be sent whole
  NotStored,  // answered that it was not stored, for now: the server was busy (429, 503) or did not
              // get the request whole (408), or a proxy in front of it could not reach it (502)
  NoAnswer,   // sent, but nothing tells whether it was stored: no answer, not HTTP, a proxy's time-out
              // (504) or another server error: it may have been
  Answered,   // stored (2xx), or turned away for good (3xx, other 4xx): sent again it would fare the same
};
// Only what the server certainly did not store is sent again, so that no score appears twice.
inline bool mustSendAgain(Delivery d) { return d == Delivery::NotSent || d == Delivery::NotStored; }
const char* deliveryName(Delivery d);

// Whether the score server keeps a table by this name ("ZTarcade7" and the other three).
bool isScoreTableName(std::string_view tableName);

// Percent-encoding of a query value: ASCII letters, digits and "-._~" stay, every other byte
// becomes "%" and two upper-case hex digits.
std::string percentEncode(std::string_view bytes);
// The inverse of percentEncode; nothing for any other text.
std::optional<std::string> percentDecode(std::string_view text);

// "ZTarcade7" -> "/members/orvane/ZTarcade7.php"
std::string scoreTablePath(std::string_view tableName);

// The request line, the Host header and the empty line, each ending in CR LF.
std::string httpGetRequest(std::string_view host, std::string_view path);

// "/members/orvane/<table>.php?password=..&name=..&score=.." as one HTTP/1.0 GET request.
std::string submissionRequest(std::string_view host, std::string_view password, std::string_view tableName,
                              std::string_view name, int score);

// The most a score reply may take. The longest real table (30 rows of "[name][-2147483648]<br>",
// a name of at most 10 bytes: 870 bytes) and the headers of the server and a proxy or two fit
// several times over; anything beyond it is not a table.
inline constexpr std::size_t kMaxScoreReplyBytes = 8 * 1024;

// The status code of an HTTP reply's first line; 0 when there is none.
int replyStatus(std::string_view reply);

// The last line of a reply's body (headers end at the first empty line); "" when there is none.
// A line feed that ends the body ends its last line and does not start an empty one.
std::string lastBodyLine(std::string_view reply);

// What an answer with this status (0: none that reads as HTTP) proves about a submission.
Delivery deliveryOfAnswer(int status);

}  // namespace zen
