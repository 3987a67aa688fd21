// Request handling rules of the score server, kept free of any I/O so that
// tests and fuzzers can drive them directly.
#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zscore {

inline constexpr std::size_t kTableRows = 30;
inline constexpr std::size_t kMaxNameLength = 10;

// The four tables the game knows; anything else is a 404.
const std::vector<std::string>& tableNames();

struct Target {
  std::string path;   // raw, undecoded
  std::string query;  // raw, without the '?'
  bool hasQuery = false;
};

// Splits a request target at the first '?'. A fragment ('#...') is dropped;
// an absolute-form target ("http://host/path") is taken by its path.
Target splitTarget(std::string_view rawTarget);

// "/members/orvane/<table>.php" -> table name, for the known tables only.
std::optional<std::string> tableForPath(std::string_view path);

// Query-value decoding: "%XX" -> byte, '+' -> space. Malformed escapes fail.
std::optional<std::string> percentDecode(std::string_view in);

// Parses "k=v&k=v". Empty pieces are skipped; a repeated key fails, as does a
// malformed escape in any key or value.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view query);

// Optional '-', then 1..10 decimal digits, within int32 range. Nothing else.
std::optional<std::int32_t> parseScore(std::string_view text);

// Cut to ten bytes (at a character boundary when the name is valid UTF-8),
// then drop bytes that would break the reply line: '[', ']', '<', '>' and
// control characters.
std::string sanitizeName(std::string_view decoded);

struct Entry {
  std::string name;
  std::int32_t score = 0;
};

// "[name][score]<br>" for each entry, in the given order, no line break.
std::string formatTable(const std::vector<Entry>& rows);

// A strong validator for a reply body: the same body gives the same tag,
// whichever server process made it.
std::string entityTag(std::string_view body);

// Whether an If-None-Match value ("*", or a list of tags, weak or strong)
// matches `tag` by the weak comparison that header asks for.
bool noneMatchHits(std::string_view ifNoneMatch, std::string_view tag);

// Compares in time that depends only on the length of `given`.
bool constantTimeEquals(std::string_view given, std::string_view secret);

struct Submission {
  std::string table;
  std::string name;  // sanitised
  std::int32_t score = 0;
};

struct ScoreRange {
  std::int32_t min = INT32_MIN;
  std::int32_t max = INT32_MAX;
};

// What the request target alone says.
enum class Route {
  NotFound,  // 404
  Fetch,     // serve the cached table
  Submit,    // a submission to be checked with `validateSubmission`
  BadQuery,  // 400: malformed query
};

struct Request {
  Route route = Route::NotFound;
  std::string table;
  std::map<std::string, std::string> args;  // decoded query values
};

Request routeRequest(std::string_view rawTarget);

enum class Verdict {
  Accept,      // store it
  Forbidden,   // 403: wrong or missing password
  BadRequest,  // 400: missing name or score, score not a 32-bit integer
  OutOfRange,  // 400: score outside the configured range
  TooMany,     // 429: over a rate (only from SubmissionGate)
};

// Checks a routed submission; fills `out` when accepted.
Verdict validateSubmission(const Request& req, std::string_view secret, const ScoreRange& range, Submission& out);

// The access log's words for a request: method, table and kind, each from a
// fixed set ("GET ZTarcade7 submit", "other unknown"), so that nothing a
// client sends, such as a password hidden anywhere in the target, can reach
// the log.
std::string describeRequest(std::string_view method, std::string_view rawTarget);

// "HOST:PORT", "[v6]:PORT". Port 0 asks for an ephemeral port.
struct ListenAddress {
  std::string host;
  std::uint16_t port = 0;
};
std::optional<ListenAddress> parseListenAddress(std::string_view text);

// First line of a password file or environment value, trailing CR/LF and
// blanks dropped. Empty means "no password".
std::string cleanPassword(std::string_view raw);

// Token buckets by key: `perMinute` tokens refilled evenly, a burst of the
// same size; perMinute == 0 disables it. At most `maxTracked` keys are kept,
// the least recently used forgotten first (a forgotten key starts again with
// a full bucket), so every call costs the same however many are tracked.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimiter(unsigned perMinute, std::size_t maxTracked = 100000);
  // Takes a token when there is one.
  bool allow(const std::string& key, Clock::time_point now);
  // Whether a token is left, taking none.
  bool hasToken(const std::string& key, Clock::time_point now);
  std::size_t tracked() const { return index_.size(); }

 private:
  struct Bucket {
    std::string key;
    double tokens;
    Clock::time_point last;
  };
  Bucket& refilled(const std::string& key, Clock::time_point now);
  unsigned perMinute_;
  std::size_t maxTracked_;
  std::list<Bucket> byUse_;  // most recently used first
  std::unordered_map<std::string, std::list<Bucket>::iterator> index_;
};

// Whom an address's submissions are counted for: an IPv4 address on its own
// (also when written as an IPv4-mapped IPv6 address, as a proxy may name
// it), an IPv6 address by its /64, which one subscriber usually gets whole
// and can pick any address of ("2001:db8:1:2::/64"). Anything else stands
// for itself.
std::string rateKey(std::string_view address);

// Wrong passwords an address may send per minute before its submissions are
// refused unchecked for a while.
inline constexpr unsigned kWrongPasswordsPerMinute = 10;

// Which submissions are checked and stored. Wrong passwords are braked per
// address (by its rateKey, as is the submission rate) before the password is
// compared; the per-table rate counts only
// submissions with the right password, so traffic without it never uses up
// what a submitter with it is allowed. perMinute == 0 turns both off.
class SubmissionGate {
 public:
  using Clock = RateLimiter::Clock;
  explicit SubmissionGate(unsigned perMinute, std::size_t maxTracked = 100000);
  // As validateSubmission, or TooMany.
  Verdict check(const std::string& client, const Request& req, std::string_view secret, const ScoreRange& range,
                Clock::time_point now, Submission& out);

 private:
  bool on_;
  RateLimiter wrongPasswords_;  // by address
  RateLimiter submissions_;     // by address and table
};

}  // namespace zscore
