// Score server request handling without I/O: routing, query decoding and validation.
// First byte even: the input is a raw request target (and, with the password spliced in somewhere,
// what the access log says of it must not hold the password). Odd: the input is cut into a name, a score
// text and a password that are percent-encoded into a submission, which must come back intact.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RequestHead.h"
#include "ScoreRules.h"

namespace {

constexpr std::string_view kSecret = "vroke7";

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "server request fuzz: %s\n", what);
    std::abort();
  }
}

bool forbiddenInName(unsigned char c) { return c < 0x20 || c == 0x7f || c == '[' || c == ']' || c == '<' || c == '>'; }

void checkAccepted(const zscore::Submission& s) {
  check(s.name.size() <= zscore::kMaxNameLength, "accepted name longer than ten bytes");
  for (char c : s.name) check(!forbiddenInName(static_cast<unsigned char>(c)), "accepted name keeps a forbidden byte");
  // The reply line it makes splits back into the same name and score.
  std::string row = zscore::formatTable({{s.name, s.score}});
  check(row == "[" + s.name + "][" + std::to_string(s.score) + "]<br>", "table row format");
  check(row.find("][") == s.name.size() + 1, "name breaks the row apart");
}

std::string encode(std::string_view raw, bool plusForSpace) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : raw) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      out.push_back(static_cast<char>(c));
    else if (c == ' ' && plusForSpace)
      out.push_back('+');
    else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

// The log line's words for a request, whatever its method and target and wherever the password
// sits in them.
void logNeverHoldsPassword(std::string_view target) {
  std::size_t at = target.empty() ? 0 : static_cast<unsigned char>(target[0]) % (target.size() + 1);
  std::string spliced = std::string(target.substr(0, at)) + std::string(kSecret) + std::string(target.substr(at));
  for (std::string_view method : {std::string_view("GET"), std::string_view(spliced)})
    check(zscore::describeRequest(method, spliced).find(kSecret) == std::string::npos, "password in the log line");
}

// The first look at a raw request head, before the HTTP library sees it.
void lookAtHead(std::string_view bytes) {
  zscore::HeadLook look = zscore::lookAtHead(bytes);
  for (std::string_view part : {look.method, look.target})
    check(part.empty() || (part.data() >= bytes.data() && part.data() + part.size() <= bytes.data() + bytes.size()),
          "head parts outside the bytes");
  if (look.state == zscore::HeadState::Complete && bytes.size() < zscore::kMaxHeadBytes)
    check(look.target.find('\0') == std::string_view::npos, "a NUL in the target passed");
}

void rawTarget(std::string_view target) {
  logNeverHoldsPassword(target);
  lookAtHead(target);
  zscore::Request req = zscore::routeRequest(target);
  if (req.route == zscore::Route::NotFound) {
    check(req.table.empty(), "table named for an unknown path");
    return;
  }
  bool known = false;
  for (const auto& t : zscore::tableNames()) known |= t == req.table;
  check(known, "routed to an unknown table");
  if (req.route != zscore::Route::Submit) return;
  for (zscore::ScoreRange range : {zscore::ScoreRange{}, zscore::ScoreRange{0, 100000000}}) {
    zscore::Submission sub;
    if (zscore::validateSubmission(req, kSecret, range, sub) == zscore::Verdict::Accept) {
      check(sub.table == req.table, "accepted into another table");
      check(sub.score >= range.min && sub.score <= range.max, "score outside the range accepted");
      checkAccepted(sub);
    }
  }
  // Other text helpers the server applies to outside input.
  (void)zscore::parseListenAddress(target);
  std::string pw = zscore::cleanPassword(target);
  check(pw.find_first_of("\r\n") == std::string::npos, "password keeps a line break");
}

void structured(std::string_view in) {
  // name \xff score \xff password \xff table-index
  std::string_view parts[4];
  for (int i = 0; i < 3; ++i) {
    size_t cut = in.find('\xff');
    if (cut == std::string_view::npos) {
      parts[i] = in;
      in = {};
      break;
    }
    parts[i] = in.substr(0, cut);
    in.remove_prefix(cut + 1);
  }
  parts[3] = in;
  const auto& tables = zscore::tableNames();
  const std::string& table = tables[parts[3].empty() ? 0 : static_cast<unsigned char>(parts[3][0]) % tables.size()];
  bool plus = !parts[3].empty() && (parts[3][0] & 0x80);

  for (auto p : {parts[0], parts[1], parts[2]}) {
    auto decoded = zscore::percentDecode(encode(p, plus));
    check(decoded && *decoded == p, "percent-encoding round trip");
  }
  std::string query =
      "score=" + encode(parts[1], plus) + "&password=" + encode(parts[2], plus) + "&name=" + encode(parts[0], plus);
  zscore::Request req = zscore::routeRequest("/members/orvane/" + table + ".php?" + query);
  check(req.route == zscore::Route::Submit, "a well-formed submission is not routed as one");
  check(req.table == table, "wrong table");
  check(req.args.size() == 3 && req.args.at("name") == parts[0] && req.args.at("score") == parts[1] &&
            req.args.at("password") == parts[2],
        "query values changed by routing");

  zscore::Submission sub;
  zscore::Verdict v = zscore::validateSubmission(req, kSecret, {}, sub);
  if (parts[2] != kSecret) {
    check(v == zscore::Verdict::Forbidden, "wrong password not refused");
    return;
  }
  auto score = zscore::parseScore(parts[1]);
  check(v == (score ? zscore::Verdict::Accept : zscore::Verdict::BadRequest), "verdict");
  if (v != zscore::Verdict::Accept) return;
  check(sub.score == *score && sub.name == zscore::sanitizeName(parts[0]), "accepted values");
  // Scores the game can send are taken as they are.
  std::string back = std::to_string(sub.score);
  check(zscore::parseScore(back) == sub.score, "score text round trip");
  checkAccepted(sub);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    structured(rest);
  else
    rawTarget(rest);
  return 0;
}
