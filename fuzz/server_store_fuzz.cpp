// Score storage: request targets (one per line) go through routing and validation into an
// emptied store; each table read back must be the best 30 of what was accepted, in order, with
// names byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "ScoreRules.h"
#include "ScoreStore.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "server store fuzz: %s\n", what);
    std::abort();
  }
}

// One store for the whole run (opening one per input would be most of the time); a second
// connection empties it before each input.
struct Fixture {
  zscore::ScoreStore store;
  sqlite3* cleaner = nullptr;
  std::string path;
  Fixture() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(dir) + "/zentara-fuzz-store-" + std::to_string(getpid()) + ".db";
    std::string error;
    check(store.open(path, 0, error), "cannot open the store");
    check(sqlite3_open(path.c_str(), &cleaner) == SQLITE_OK, "cannot open the cleaning connection");
  }
  ~Fixture() {
    sqlite3_close(cleaner);
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
  }
  void empty() {
    check(sqlite3_exec(cleaner, "DELETE FROM scores", nullptr, nullptr, nullptr) == SQLITE_OK,
          "cannot empty the store");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<zscore::Submission> accepted;
  while (!in.empty() && accepted.size() < 200) {
    size_t nl = in.find('\n');
    std::string_view line = in.substr(0, nl);
    in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    zscore::Request req = zscore::routeRequest(line);
    zscore::Submission sub;
    if (req.route == zscore::Route::Submit &&
        zscore::validateSubmission(req, "vroke7", {}, sub) == zscore::Verdict::Accept)
      accepted.push_back(sub);
  }

  Fixture& f = fixture();
  f.empty();
  zscore::ScoreStore& store = f.store;
  std::string error;
  // Stored in batches as the server groups them.
  for (size_t i = 0; i < accepted.size(); i += 7) {
    std::vector<zscore::Submission> batch(accepted.begin() + i, accepted.begin() + std::min(accepted.size(), i + 7));
    check(store.insertBatch(batch, error), "insert refused");
  }

  for (const auto& table : zscore::tableNames()) {
    std::vector<zscore::Entry> expect;
    for (const auto& s : accepted)
      if (s.table == table) expect.push_back({s.name, s.score});
    std::stable_sort(expect.begin(), expect.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    if (expect.size() > zscore::kTableRows) expect.resize(zscore::kTableRows);

    std::vector<zscore::Entry> got;
    check(store.top(table, zscore::kTableRows, got, error), "read refused");
    check(got.size() == expect.size(), "wrong number of rows");
    for (size_t i = 0; i < got.size(); ++i)
      check(got[i].name == expect[i].name && got[i].score == expect[i].score, "row differs from what was stored");

    std::string reply = zscore::formatTable(got);
    size_t rows = 0;
    for (size_t p = reply.find("<br>"); p != std::string::npos; p = reply.find("<br>", p + 1)) ++rows;
    check(rows == got.size(), "reply rows");
  }
  return 0;
}
