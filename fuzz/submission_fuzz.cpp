// A score submission from end to end without the network: the request the game builds for any
// name, password and score is routed and validated by the score server's own rules, which must
// get back exactly what was typed.
// Input: 4 bytes of score, 1 byte of table, then password and name split at the first 0xFF byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ScoreRules.h"
#include "scores/ScoreProtocol.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "submission fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int32_t score;
  std::memcpy(&score, data, 4);
  const auto& tables = zscore::tableNames();
  const std::string& table = tables[data[4] % tables.size()];
  std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  const size_t cut = rest.find('\xff');
  const std::string password(rest.substr(0, cut));
  const std::string name(cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1));

  const std::string request = zen::submissionRequest("scores.example", password, table, name, score);
  // One request line, one Host line, the empty line; the target holds no byte that could end it.
  check(request.starts_with("GET /"), "request line");
  const size_t lineEnd = request.find("\r\n");
  check(lineEnd != std::string::npos && request.compare(lineEnd - 9, 9, " HTTP/1.0") == 0, "request line end");
  const std::string target = request.substr(4, lineEnd - 13);
  for (char c : target) check(c > 0x20 && c < 0x7f, "raw byte in the request target");
  check(request.ends_with("\r\n\r\n") && request.find("\r\n\r\n") == request.size() - 4, "request end");

  zscore::Request routed = zscore::routeRequest(target);
  check(routed.route == zscore::Route::Submit && routed.table == table, "not routed as a submission");
  check(routed.args.at("password") == password && routed.args.at("name") == name &&
            routed.args.at("score") == std::to_string(score),
        "query values changed on the way");

  zscore::Submission sub;
  zscore::Verdict v = zscore::validateSubmission(routed, password, {}, sub);
  if (password.empty()) {
    check(v == zscore::Verdict::Forbidden, "empty password accepted");
    return 0;
  }
  check(v == zscore::Verdict::Accept, "a well-formed submission refused");
  check(sub.score == score && sub.name == zscore::sanitizeName(name) && sub.table == table, "stored values");
  return 0;
}
