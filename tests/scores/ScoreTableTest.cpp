/*
 * Checks how the world score tables are read and shown. An entry "[name][score]" is cut into the
 * two columns that get drawn, each table name gets its heading, name characters are turned into
 * bytes, "host:port" text is parsed, and the server settings are loaded from the environment and
 * an owner-only file. ScoreConfigTest serves the environment from a map through a lookup callback
 * and writes the config file with a chosen mode. ScoreDrawing opens a 1024×768 headless display,
 * loads two fonts from placeholder bytes, fills the score tokenizer, and then checks the draw
 * records the headless graphics keeps for one frame.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/GameContext.h"
#include "platform/headless/HeadlessBackend.h"
#include "scores/NameEntry.h"
#include "scores/ScoreTable.h"

namespace zen {
namespace {

// The headless back end only wants some bytes to call a font.
const std::vector<uint8_t> kFakeFont{1};

// The name column is at most eleven characters: ten and a space, with inner brackets dropped. The
// score column is padded with nine spaces and cut to twenty characters, so thirty digits keep only
// their first eleven. Text without the two bracketed columns goes whole into the score column, and
// so does a name too long to be looked at in full, cut to twenty characters.
TEST(ScoreEntryCutting, ColumnsAsDrawn) {
  struct Case {
    std::string entry, name, score;
  };
  const std::string nine(9, ' ');
  const Case cases[] = {
      {"[ACE][950]", "ACE ", nine + "950"},
      {"[][0]", " ", nine + "0"},  // p = 1 lands on the first of the ten spaces
      {"[BOB][-12]", "BOB ", nine + "-12"},
      {"no columns", "", "no columns"},  // shown whole in the score column
      {"", "", ""},
      {"[A[B]C][5]", "ABC   ", std::string(7, ' ') + "5"},  // brackets in the name dropped
      {"[9][9]", "9 ", nine + "9"},
      {"[X][1][2]", "X ", nine + "1" + std::string(10, ' ')},              // no wider than a real score column
      {"[ABCDEFGHIJ][-2147483648]", "ABCDEFGHIJ ", nine + "-2147483648"},  // the widest real entry, whole
      {"[ABCDEFGHIJKLMN][1]", "ABCDEFGHIJK", nine + "1"},                  // names of ten and a space
      {"[A][123456789012345678901234567890]", "A ", nine + "12345678901"},
      {"[" + std::string(5000, 'W') + "][1]", "", std::string(20, 'W')},  // only its start is looked at
  };
  for (const auto& c : cases) {
    auto cut = cutScoreEntry(c.entry);
    EXPECT_EQ(cut.namePart, c.name) << c.entry;
    EXPECT_EQ(cut.scorePart, c.score) << c.entry;
  }
}

// Two tables share the survivors heading.
TEST(ScoreTables, HeadingOfEachTable) {
  EXPECT_EQ(scoreTableHeading("ZTarcade7"), "Worlds Best Blasters");
  EXPECT_EQ(scoreTableHeading("ZTextend7"), "Worlds Best Survivors");
  EXPECT_EQ(scoreTableHeading("ZTsurvival7"), "Worlds Best Survivors");
  EXPECT_EQ(scoreTableHeading("ZTasteroids7"), "Worlds Best Asteroid Blasters");
}

// Only the low eight bits are kept: 0x141 gives 0x41, which is 'A'. 0xE9 goes out as the single
// byte 0xE9.
TEST(NameBytes, CharacterCodesGoOutModulo256) {
  EXPECT_EQ(nameByte(0x41), 'A');
  EXPECT_EQ(nameByte(0x141), 'A');
  EXPECT_EQ(static_cast<unsigned char>(nameByte(0xE9)), 0xE9);
}

// Without a port the result is 80, and a port must be all digits from 1 to 65535. Brackets mark an
// IPv6 host; an unbracketed "::1" is taken whole as the host. Spaces, CR/LF, '/' and an unclosed
// bracket are refused.
TEST(Endpoints, HostAndOptionalPort) {
  struct Case {
    std::string text;
    bool ok;
    std::string host;
    int port;
  };
  const Case cases[] = {
      {"scores.example", true, "scores.example", 80},
      {"127.0.0.1:8123", true, "127.0.0.1", 8123},
      {"[::1]:9000", true, "::1", 9000},
      {"[::1]", true, "::1", 80},
      {"::1", true, "::1", 80},
      {"", false, "", 0},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:8o", false, "", 0},
      {"ho st", false, "", 0},
      {"host\r\nX: y", false, "", 0},
      {"a/b", false, "", 0},
      {"[::1", false, "", 0},
  };
  for (const auto& c : cases) {
    auto e = net::parseEndpoint(c.text);
    ASSERT_EQ(e.has_value(), c.ok) << c.text;
    if (!e) continue;
    EXPECT_EQ(e->host, c.host);
    EXPECT_EQ(e->port, c.port);
  }
}

class ScoreConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zentara-scorecfg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "ScoreServer.cfg").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // chmod runs after the write, so the mode each case tests is set exactly and does not depend on
  // the umask.
  void writeConfig(const std::string& text, mode_t mode) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
  }
  // The lookup returns nullptr for names absent from the map, so unset variables are seen as
  // unset.
  ScoreServerConfig load() {
    return loadScoreServerConfig(
        [this](const char* name) -> const char* {
          auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        },
        path);
  }
  std::filesystem::path dir;
  std::string path;
  std::map<std::string, std::string> env;
};

TEST_F(ScoreConfigTest, NothingConfiguredMeansNoServer) {
  auto c = load();
  EXPECT_FALSE(c.hasServer());
  EXPECT_EQ(c.scoreServerPassword, "");
}

// Spaces around '=' are trimmed, and '#' lines are skipped. Mode 0644 is ignored even though the
// file is unchanged.
TEST_F(ScoreConfigTest, OwnerOnlyFileIsReadOthersIgnored) {
  writeConfig("# world tables\nserver = scores.example:8080\npassword=vroke7\n", 0600);
  auto c = load();
  EXPECT_EQ(c.scoreServerHost, "scores.example:8080");
  EXPECT_EQ(c.endpoint.port, 8080);
  EXPECT_EQ(c.scoreServerPassword, "vroke7");

  ::chmod(path.c_str(), 0644);  // the password would be readable by others
  EXPECT_FALSE(load().hasServer());
}

// Group read alone (0640) is enough to refuse the file. The message must name the path and the
// exact chmod command; once the mode is fixed, stderr stays silent.
TEST_F(ScoreConfigTest, AFileOthersCanReadIsRefusedWithTheReasonAndTheFix) {
  writeConfig("server=scores.example\npassword=vroke7\n", 0640);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(load().hasServer());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_NE(said.find("chmod 600 " + path), std::string::npos) << said;

  ::chmod(path.c_str(), 0600);  // fixed: read, and nothing to say
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(load().hasServer());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A server from the environment discards the file's password, leaving it empty until the
// environment gives one. A server value carrying CR/LF is refused, so no server is configured.
TEST_F(ScoreConfigTest, EnvironmentWinsAndBadHostsAreRefused) {
  writeConfig("server=file.example\npassword=frompw\n", 0600);
  env["ZENTARA_SCORE_SERVER"] = "127.0.0.1:9";
  auto c = load();
  EXPECT_EQ(c.scoreServerHost, "127.0.0.1:9");
  EXPECT_EQ(c.scoreServerPassword, "");
  env["ZENTARA_SCORE_PASSWORD"] = "envpw";
  EXPECT_EQ(load().scoreServerPassword, "envpw");
  env["ZENTARA_SCORE_SERVER"] = "evil\r\nHost: x";
  EXPECT_FALSE(load().hasServer());
}

class ScoreDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.graphics().openDisplay(1024, 768, 0);
    ctx.screenWidth = 1024;
    ctx.screenHeight = 768;
    ctx.computeScale();
    ctx.fontMain = backend.graphics().loadFont(kFakeFont, 20);
    ctx.fontSmall = backend.graphics().loadFont(kFakeFont, 12);
  }
  // Splitting on "<br>" makes each piece a row; a trailing "<br>" leaves an empty last piece,
  // which is drawn as its own row.
  void hold(const std::string& line) {
    scores.scoreTokenizer->setSource(line);
    scores.scoreTokenizer->tokenize("<br>");
  }
  // The recorded frame is cleared first, so currentFrame holds only this table's draw calls.
  std::vector<DrawRecord> draw(const std::string& heading = "Worlds Best Blasters") {
    auto& g = backend.headlessGraphics();
    g.clear();
    drawScoreTable(ctx, scores, heading);
    return g.currentFrame();
  }

  HeadlessBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
  OnlineScores scores;
};

// Two entries plus the empty last piece make three rows, each recorded as heading, name and score.
// At 1024×768 the text scale is 0.5, rows start at y 32 and step 24, and the score column sits at
// x 230. Afterwards the graphics scale is back to 1.
TEST_F(ScoreDrawing, RowsHeadingAndPositions) {
  hold("[A][10]<br>[B][9]<br>");
  auto drawn = draw();
  ASSERT_EQ(drawn.size(), 9u);  // three rows of heading, name and score
  const float rowY[] = {32.0f, 56.0f, 80.0f};
  for (int row = 0; row < 3; ++row) {
    const auto& heading = drawn[row * 3];
    const auto& name = drawn[row * 3 + 1];
    const auto& score = drawn[row * 3 + 2];
    EXPECT_EQ(heading.text, "Worlds Best Blasters");
    EXPECT_FLOAT_EQ(heading.x, 10);
    EXPECT_FLOAT_EQ(heading.y, 0);
    EXPECT_FLOAT_EQ(name.x, 10);
    EXPECT_FLOAT_EQ(score.x, 230);
    EXPECT_FLOAT_EQ(name.y, rowY[row]);
    EXPECT_FLOAT_EQ(score.y, rowY[row]);
    for (const auto* r : {&heading, &name, &score}) {
      EXPECT_FLOAT_EQ(r->state.scaleX, 0.5f);
      EXPECT_FLOAT_EQ(r->state.scaleY, 0.5f);
      EXPECT_EQ(r->font, ctx.fontMain);
    }
  }
  EXPECT_EQ(drawn[1].text, "A ");
  EXPECT_EQ(drawn[2].text, std::string(9, ' ') + "10");
  EXPECT_EQ(drawn[7].text, "");  // the empty piece after the last "<br>"
  EXPECT_EQ(drawn[8].text, "");
  EXPECT_FLOAT_EQ(ctx.gfx.state().scaleX, 1.0f);

  // Drawing never uses up the table.
  EXPECT_EQ(scores.scoreTokenizer->nextToken(), "[A][10]");
  // The nextToken call moved the cursor past the first piece, so rewind puts it back before
  // drawing again.
  scores.scoreTokenizer->rewind();
  EXPECT_EQ(draw().size(), 9u);
}

// There are 41 pieces but only 30 rows, so 90 records, and the last is entry 29 with score 100 -
// 29 = 71. At a height of 600 the positions scale by 600/768 = 0.78125: the first row goes from 32
// to 25 and the step from 24 to 18.75.
TEST_F(ScoreDrawing, AtMostThirtyRowsAndScaledSpacing) {
  std::string line;
  for (int i = 0; i < 40; ++i) line += "[P" + std::to_string(i) + "][" + std::to_string(100 - i) + "]<br>";
  hold(line);
  auto drawn = draw();
  ASSERT_EQ(drawn.size(), 90u);
  EXPECT_EQ(drawn.back().text, std::string(9, ' ') + "71");

  ctx.screenWidth = 800;
  ctx.screenHeight = 600;
  ctx.computeScale();
  drawn = draw();
  EXPECT_FLOAT_EQ(drawn[1].y, 25.0f);
  EXPECT_FLOAT_EQ(drawn[4].y, 43.75f);  // 18.75 apart at a height of 600
}

// Each of the kScoreRows rows has a 34 KiB name and a 300-digit score, and the cut keeps every
// drawn text within twenty characters. The trace goes to /dev/null so that its frame line can be
// measured.
TEST_F(ScoreDrawing, AHostileTableCostsAFrameNoMoreThanARealOne) {
  std::string line;
  for (int i = 0; i < kScoreRows; ++i)
    line += "[" + std::string(34 * 1024, 'W') + "][" + std::string(300, '9') + "]<br>";
  hold(line);
  ASSERT_TRUE(ctx.trace().open("/dev/null"));
  auto drawn = draw();
  ASSERT_EQ(drawn.size(), 3u * kScoreRows);
  std::size_t widest = 0;
  for (const auto& d : drawn) widest = std::max(widest, d.text.size());
  EXPECT_LE(widest, 20u);  // "Worlds Best Blasters", nine spaces and a 32-bit score
  // The frame's trace line holds the rows as shown: a few kilobytes at most, not a megabyte.
  EXPECT_LT(ctx.trace().frame().str().size(), 4096u);
}

// An empty source still yields one empty piece, so the heading is drawn over a single empty row.
TEST_F(ScoreDrawing, NothingHeldShowsTheHeadingOverOneEmptyRow) {
  hold("");
  auto drawn = draw("Worlds Best Survivors");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].text, "Worlds Best Survivors");
  EXPECT_EQ(drawn[1].text, "");
  EXPECT_EQ(drawn[2].text, "");
}

}  // namespace
}  // namespace zen
