/*
 * Turns a raw request target into a route and a submission into a checked entry, and holds the
 * text formats and limits around them. routeRequest splits the target (also in absolute form),
 * matches its path against the fixed table names and parses the query. validateSubmission checks
 * password, name and score, and SubmissionGate puts two per-client token buckets around it: one
 * for wrong passwords and one per table for submissions. formatTable and entityTag give a table's
 * body and its tag, which noneMatchHits compares with If-None-Match. The rest parse the listen
 * address, trim the password and key clients for the rate limits.
 */
#include "ScoreRules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zscore {

// Built on first use; these are the only names tableForPath accepts.
const std::vector<std::string>& tableNames() {
  static const std::vector<std::string> names = {"ZTarcade7", "ZTextend7", "ZTsurvival7", "ZTasteroids7"};
  return names;
}

// An absolute-form target ("http://host/path?query"), as sent to proxies,
// names the resource of its path and query.
static std::string_view originForm(std::string_view raw) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (raw.size() < scheme.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      same &= std::tolower(static_cast<unsigned char>(raw[i])) == scheme[i];
    if (!same) continue;
    auto rest = raw.find_first_of("/?#", scheme.size());
    return rest == std::string_view::npos ? std::string_view("/") : raw.substr(rest);
  }
  return raw;
}

Target splitTarget(std::string_view raw) {
  Target t;
  raw = originForm(raw);
  // The fragment goes first, so a '?' after '#' starts no query. hasQuery tells "/p?" from "/p",
  // though routeRequest takes both as a fetch.
  if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
  auto q = raw.find('?');
  if (q == std::string_view::npos) {
    t.path = std::string(raw);
  } else {
    t.path = std::string(raw.substr(0, q));
    t.query = std::string(raw.substr(q + 1));
    t.hasQuery = true;
  }
  return t;
}

std::optional<std::string> tableForPath(std::string_view path) {
  constexpr std::string_view prefix = "/members/orvane/";
  constexpr std::string_view suffix = ".php";
  // The name between prefix and suffix must be non-empty, and it must match a table name exactly,
  // case included. The stored name is returned rather than a view into path.
  if (path.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
  if (path.substr(path.size() - suffix.size()) != suffix) return std::nullopt;
  auto name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  for (const auto& t : tableNames())
    if (name == t) return t;
  return std::nullopt;
}

static int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX and '+' as a space, as in form-encoded queries. A '%' without two hex digits after
// it fails the whole decode, e.g. "50%", "%2" or "%zz". Decoded bytes may be anything, NUL
// included.
std::optional<std::string> percentDecode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      if (i + 2 >= in.size()) return std::nullopt;
      int hi = hexValue(in[i + 1]);
      int lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (c == '+') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Empty pieces, as in "a=1&&b=2" or after a trailing '&', are skipped, and a piece without '=' is
// a key with an empty value. Keys are compared after decoding, so "a=1&%61=2" holds a duplicate
// and fails the whole query, as any bad escape does.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view query) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start <= query.size()) {
    auto amp = query.find('&', start);
    if (amp == std::string_view::npos) amp = query.size();
    auto piece = query.substr(start, amp - start);
    start = amp + 1;
    if (piece.empty()) continue;
    auto eq = piece.find('=');
    auto key = percentDecode(piece.substr(0, eq));
    auto value = eq == std::string_view::npos ? std::optional<std::string>("") : percentDecode(piece.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    if (!out.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
  }
  return out;
}

// At most ten digits after an optional '-', so the 64-bit sum cannot overflow; the range check
// then refuses "2147483648" while "-2147483648" fits. No '+' or spaces; leading zeros count toward
// the ten, and "-0" gives 0.
std::optional<std::int32_t> parseScore(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Length of the valid UTF-8 sequence that starts `s`, or 0 when there is none.
static std::size_t utf8SequenceLength(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  // Lead bytes 0x80 to 0xc1 and above 0xf4 start no sequence: they are continuation bytes or would
  // lead only overlong or too-large forms.
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                       : lead >= 0xe0 && lead <= 0xef ? 3
                       : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                      : 0;
  if (length == 0 || s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xc0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xe0 && byte(1) < 0xa0) || (lead == 0xed && byte(1) > 0x9f) || (lead == 0xf0 && byte(1) < 0x90) ||
      (lead == 0xf4 && byte(1) > 0x8f))
    return 0;
  return length;
}

// Where to cut a name to at most `limit` bytes: before a character that
// would not fit when the whole name is valid UTF-8, else at the limit.
static std::size_t nameCut(std::string_view name, std::size_t limit) {
  // A name within the limit is kept whole, whatever its bytes. Otherwise the whole name is walked,
  // not just the part kept, and one bad sequence anywhere means a plain cut at limit. E.g. with
  // limit 4, "abcé" (5 bytes) has sequences ending at 1, 2, 3 and 5, so the cut is 3.
  if (name.size() <= limit) return name.size();
  std::size_t cut = 0;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t length = utf8SequenceLength(name.substr(at));
    if (length == 0) return limit;
    if (at + length <= limit) cut = at + length;
    at += length;
  }
  return cut;
}

std::string sanitizeName(std::string_view decoded) {
  // The cut comes before filtering, so dropped characters make no room for more: a name of exactly
  // the limit with one '<' comes out a byte short. '[' and ']' delimit formatTable's fields and
  // '<' '>' belong to its "<br>"; bytes from 0x80 up are kept.
  auto cut = decoded.substr(0, nameCut(decoded, kMaxNameLength));
  std::string out;
  for (char ch : cut) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || c == '[' || c == ']' || c == '<' || c == '>') continue;
    out.push_back(ch);
  }
  return out;
}

std::string formatTable(const std::vector<Entry>& rows) {
  // Each row is "[name][score]<br>" with no other separator; e.g. name "abc" and score 120 give
  // "[abc][120]<br>". The reserve is only a guess at the size.
  std::string out;
  out.reserve(rows.size() * 28);
  for (const auto& r : rows) {
    out += '[';
    out += r.name;
    out += "][";
    out += std::to_string(r.score);
    out += "]<br>";
  }
  return out;
}

// The tag hashes the whole body, so any change of a name or score changes it. It is a quoted
// strong tag: 16 hex digits, two quotes and the NUL fit in 24 bytes.
std::string entityTag(std::string_view body) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (char c : body) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return text;
}

bool noneMatchHits(std::string_view ifNoneMatch, std::string_view tag) {
  // A "W/" prefix is dropped on both sides, which makes this the weak comparison; '*' matches any
  // tag, and empty items, as from ",,", match nothing.
  auto opaque = [](std::string_view t) {
    if (t.substr(0, 2) == "W/") t.remove_prefix(2);
    return t;
  };
  std::size_t start = 0;
  while (start <= ifNoneMatch.size()) {
    auto comma = ifNoneMatch.find(',', start);
    if (comma == std::string_view::npos) comma = ifNoneMatch.size();
    auto item = ifNoneMatch.substr(start, comma - start);
    start = comma + 1;
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (item == "*" || (!item.empty() && opaque(item) == opaque(tag))) return true;
  }
  return false;
}

bool constantTimeEquals(std::string_view given, std::string_view secret) {
  // With no secret set, no password matches. Otherwise every byte given is folded into diff with
  // no early exit, and a length difference sets diff from the start; indexing the secret modulo
  // its size keeps a longer guess within it.
  if (secret.empty()) return false;
  volatile unsigned char diff = given.size() != secret.size() ? 1 : 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    diff = diff | static_cast<unsigned char>(given[i] ^ secret[i % secret.size()]);
  return diff == 0;
}

Request routeRequest(std::string_view rawTarget) {
  // Any path that is no table stays NotFound. A table with no query, or an empty one, is a fetch;
  // any query that parses is a submission, even without a password, and is left to
  // validateSubmission.
  Request r;
  auto target = splitTarget(rawTarget);
  auto table = tableForPath(target.path);
  if (!table) return r;
  r.table = *table;
  if (!target.hasQuery || target.query.empty()) {
    r.route = Route::Fetch;
    return r;
  }
  auto args = parseQuery(target.query);
  if (!args) {
    r.route = Route::BadQuery;
    return r;
  }
  r.args = std::move(*args);
  r.route = Route::Submit;
  return r;
}

Verdict validateSubmission(const Request& req, std::string_view secret, const ScoreRange& range, Submission& out) {
  // The password is checked first, so nothing else about the request is told without it. Then name
  // and score must be present, the score a valid int32 within the inclusive range. out is written
  // only on Accept, and an empty name is accepted.
  auto pw = req.args.find("password");
  if (pw == req.args.end() || !constantTimeEquals(pw->second, secret)) return Verdict::Forbidden;
  auto name = req.args.find("name");
  auto score = req.args.find("score");
  if (name == req.args.end() || score == req.args.end()) return Verdict::BadRequest;
  auto value = parseScore(score->second);
  if (!value) return Verdict::BadRequest;
  if (*value < range.min || *value > range.max) return Verdict::OutOfRange;
  out.table = req.table;
  out.name = sanitizeName(name->second);
  out.score = *value;
  return Verdict::Accept;
}

std::string describeRequest(std::string_view method, std::string_view rawTarget) {
  // The description uses only fixed words and matched table names: a method not listed becomes
  // "other", and a table appears only when it is in tableNames. E.g. "GET" with
  // "/members/orvane/ZTarcade7.php?x" gives "GET ZTarcade7 submit".
  static constexpr std::string_view kMethods[] = {"GET",     "HEAD",    "POST",  "PUT",  "DELETE",
                                                  "OPTIONS", "CONNECT", "TRACE", "PATCH"};
  std::string out = "other";
  for (auto known : kMethods)
    if (method == known) out = known;
  Request req = routeRequest(rawTarget);
  switch (req.route) {
    case Route::NotFound:
      return out + " unknown";
    case Route::Fetch:
      return out + " " + req.table + " fetch";
    case Route::Submit:
      return out + " " + req.table + " submit";
    case Route::BadQuery:
      return out + " " + req.table + " bad-query";
  }
  return out;
}

std::optional<ListenAddress> parseListenAddress(std::string_view text) {
  // Takes HOST:PORT, with an IPv6 host in brackets, as in "[::1]:8080". An unbracketed host with a
  // colon is refused, since the last colon could be part of it. The port is one to five digits up
  // to 65535, 0 included; the host is checked only for being non-empty.
  ListenAddress a;
  std::string_view portText;
  if (!text.empty() && text[0] == '[') {
    auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    a.host = std::string(text.substr(1, close - 1));
    portText = text.substr(close + 2);
  } else {
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    a.host = std::string(text.substr(0, colon));
    if (a.host.find(':') != std::string::npos) return std::nullopt;
    portText = text.substr(colon + 1);
  }
  if (a.host.empty() || portText.empty() || portText.size() > 5) return std::nullopt;
  unsigned port = 0;
  for (char c : portText) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<unsigned>(c - '0');
  }
  if (port > 65535) return std::nullopt;
  a.port = static_cast<std::uint16_t>(port);
  return a;
}

std::string cleanPassword(std::string_view raw) {
  // Keeps only the first line, without trailing blanks, so a trailing newline does not become part
  // of the password; leading blanks stay.
  auto nl = raw.find_first_of("\r\n");
  if (nl != std::string_view::npos) raw = raw.substr(0, nl);
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
  return std::string(raw);
}

// A maxTracked of 0 is taken as 1, so refilled always has an entry to evict when full.
RateLimiter::RateLimiter(unsigned perMinute, std::size_t maxTracked)
    : perMinute_(perMinute), maxTracked_(std::max<std::size_t>(1, maxTracked)) {}

// byUse_ runs from most to least recently used, and index_ maps each key into it. A new key evicts
// the least recently used when full and starts with a full bucket, as does an evicted key that
// returns. Tokens refill at perMinute per 60 s, capped at perMinute; e.g. at 6 per minute, 20 s
// restores 2 tokens.
RateLimiter::Bucket& RateLimiter::refilled(const std::string& key, Clock::time_point now) {
  auto found = index_.find(key);
  if (found == index_.end()) {
    if (index_.size() >= maxTracked_) {
      index_.erase(byUse_.back().key);
      byUse_.pop_back();
    }
    byUse_.push_front(Bucket{key, static_cast<double>(perMinute_), now});
    index_.emplace(key, byUse_.begin());
    return byUse_.front();
  }
  byUse_.splice(byUse_.begin(), byUse_, found->second);
  Bucket& b = byUse_.front();
  double elapsed = std::chrono::duration<double>(now - b.last).count();
  b.tokens = std::min<double>(perMinute_, b.tokens + elapsed * perMinute_ / 60.0);
  b.last = now;
  return b;
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
  // perMinute 0 means no limit and tracks nothing. Otherwise each allowed call spends one token; a
  // refused call spends nothing but still refreshes the key's recency.
  if (perMinute_ == 0) return true;
  Bucket& b = refilled(key, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

bool RateLimiter::hasToken(const std::string& key, Clock::time_point now) {
  // Looks without spending, for the wrong-password bucket, which is charged only after a wrong
  // password.
  return perMinute_ == 0 || refilled(key, now).tokens >= 1.0;
}

// IPv4 addresses and text that is no address stay as they are, and an IPv4-mapped address becomes
// its IPv4 form. Any other IPv6 address is keyed by its /64 prefix, so the many addresses of one
// network share one bucket.
std::string rateKey(std::string_view address) {
  std::string text(address);
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
  char out[INET6_ADDRSTRLEN] = "";
  // Every IPv4-mapped address lies in one /64: keyed by it, all of IPv4
  // would share one window.
  if (IN6_IS_ADDR_V4MAPPED(&v6)) return inet_ntop(AF_INET, &v6.s6_addr[12], out, sizeof out);
  std::fill(std::begin(v6.s6_addr) + 8, std::end(v6.s6_addr), 0);
  return std::string(inet_ntop(AF_INET6, &v6, out, sizeof out)) + "/64";
}

SubmissionGate::SubmissionGate(unsigned perMinute, std::size_t maxTracked)
    : on_(perMinute > 0), wrongPasswords_(kWrongPasswordsPerMinute, maxTracked), submissions_(perMinute, maxTracked) {}

Verdict SubmissionGate::check(const std::string& client, const Request& req, std::string_view secret,
                              const ScoreRange& range, Clock::time_point now, Submission& out) {
  // The wrong-password bucket is looked at before validating: once a key has spent it, every
  // submission from that key is TooMany, right password or not, until it refills. A wrong password
  // spends one. Every other verdict, errors included, spends from a bucket for client and table
  // (joined by a newline, which no key holds), so a refused submission still counts.
  if (!on_) return validateSubmission(req, secret, range, out);
  const std::string key = rateKey(client);
  if (!wrongPasswords_.hasToken(key, now)) return Verdict::TooMany;
  Verdict v = validateSubmission(req, secret, range, out);
  if (v == Verdict::Forbidden) {
    wrongPasswords_.allow(key, now);
    return v;
  }
  return submissions_.allow(key + '\n' + req.table, now) ? v : Verdict::TooMany;
}

}  // namespace zscore
