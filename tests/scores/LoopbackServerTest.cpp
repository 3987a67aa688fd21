// The game's own client code against the real score server on a loopback port.
#include <gtest/gtest.h>

#include "scores/ScoreService.h"
#include "scores/ScoreTable.h"
#include "server/ServerHarness.h"

namespace zen {
namespace {

// The one password both the server is started with and the client sends;
// WrongPasswordStoresNothing changes the client's copy.
const std::string kPassword = "loop-pw_42";

class LoopbackServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means the score server was not built, so there is nothing to start.
    if (std::string(ZENTARA_SCORED_PATH).empty()) GTEST_SKIP() << "built without the score server";
    dir = harness::makeTempDir("scores-loop");
    // The server's stderr is printed when it fails to start, since that is the only clue to why.
    ASSERT_TRUE(server.start(dir / "scores.db", kPassword, {"--rate-limit", "0", "--access-log", "off"}))
        << server.stderrText();
    // The client is aimed at whatever port the started server reports.
    scores.config.scoreServerHost = "127.0.0.1:" + std::to_string(server.port);
    scores.config.endpoint = *net::parseEndpoint(scores.config.scoreServerHost);
    scores.config.scoreServerPassword = kPassword;
  }
  void TearDown() override {
    server.stop();
    // The directory is still empty when SetUp skipped before creating it, and then nothing is
    // removed.
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // The pieces are split on "<br>", so a table always ends with one empty piece after its last
  // entry.
  std::vector<std::string> fetch(const std::string& table) {
    fetchScoreTable(scores, scoreTablePath(table));
    return scores.scoreTokenizer->toArray();
  }

  std::filesystem::path dir;
  harness::ServerProcess server;
  OnlineScores scores;
};

TEST_F(LoopbackServer, SubmittedScoresComeBackInOrder) {
  EXPECT_EQ(fetch("ZTarcade7"), std::vector<std::string>{""});
  submitScore(scores, "ZTarcade7", "ACE", 950);
  submitScore(scores, "ZTarcade7", "BOB", 870);
  submitScore(scores, "ZTarcade7", "CAT", 990);
  submitScore(scores, "ZTarcade7", "DAN", 950);
  submitScore(scores, "ZTextend7", "EVE", 5);
  // Higher scores come first, and equal scores keep submission order: ACE was sent before DAN,
  // both at 950.
  EXPECT_EQ(fetch("ZTarcade7"), (std::vector<std::string>{"[CAT][990]", "[ACE][950]", "[DAN][950]", "[BOB][870]", ""}));
  EXPECT_EQ(fetch("ZTextend7"), (std::vector<std::string>{"[EVE][5]", ""}));
  EXPECT_EQ(fetch("ZTsurvival7"), std::vector<std::string>{""});
}

TEST_F(LoopbackServer, HostileNamesAreStoredAndShownHarmlessly) {
  struct Case {
    std::string typed, shown;
  };
  const Case cases[] = {
      {"[A][9]", "A9"},
      {"<br>x", "brx"},
      {"\"q'uote", "\"q'uote"},
      {std::string("n\0ul", 4), "nul"},
      {"cr\r\nlf", "crlf"},
      {"'); DROP TABLE scores;--", "'); DROP T"},
      {"LongerThanTenChars", "LongerThan"},
      {"a&b=c%d+e", "a&b=c%d+e"},
      {"caf\xe9", "caf\xe9"},
  };
  // Scores count down from 100 so the fetched order matches the order of cases, which the check
  // loop indexes by i.
  int score = 100;
  std::vector<std::string> want;
  for (const auto& c : cases) {
    submitScore(scores, "ZTextend7", c.typed, score);
    want.push_back("[" + c.shown + "][" + std::to_string(score) + "]");
    --score;
  }
  want.push_back("");
  auto pieces = fetch("ZTextend7");
  EXPECT_EQ(pieces, want);
  // The i + 1 bound leaves out the trailing empty piece.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    auto cut = cutScoreEntry(pieces[i]);
    EXPECT_EQ(cut.namePart, cases[i].shown + " ");
    // For i = 0 this expects nine spaces and then "100".
    EXPECT_EQ(cut.scorePart, std::string(9, ' ') + std::to_string(100 - static_cast<int>(i)));
  }
}

TEST_F(LoopbackServer, ScoresAtTheInt32Limits) {
  submitScore(scores, "ZTarcade7", "min", INT32_MIN);
  submitScore(scores, "ZTarcade7", "max", INT32_MAX);
  // Both ends of the 32-bit range come back as sent, with the largest first.
  EXPECT_EQ(fetch("ZTarcade7"), (std::vector<std::string>{"[max][2147483647]", "[min][-2147483648]", ""}));
}

TEST_F(LoopbackServer, WrongPasswordStoresNothing) {
  scores.config.scoreServerPassword = "not-it";
  submitScore(scores, "ZTarcade7", "sneaky", 1);
  // An empty password is refused as well as a wrong one.
  scores.config.scoreServerPassword.clear();
  submitScore(scores, "ZTarcade7", "sneaky", 2);
  EXPECT_EQ(fetch("ZTarcade7"), std::vector<std::string>{""});
}

TEST_F(LoopbackServer, UnknownTableFetchShowsNoTable) {
  // The server's 404 ("not found") is no table: the menu shows what it shows without a server.
  submitScore(scores, "ZTarcade7", "ACE", 1);
  // Two pieces: the one entry and the trailing empty piece, which shows the server works before
  // the unknown table is asked for.
  EXPECT_EQ(fetch("ZTarcade7").size(), 2u);
  EXPECT_EQ(fetch("ZTnothing"), std::vector<std::string>{""});
}

}  // namespace
}  // namespace zen
