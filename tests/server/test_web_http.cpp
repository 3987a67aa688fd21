// The web pages as the real server serves them, beside the game's own replies.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServerHarness.h"

using namespace harness;

namespace {

// The same password goes to the server at start and into the submission URL below, and that
// submission expects a 200.
const std::string kPassword = "pw-web_test";

// Reads the whole file as raw bytes so it can be compared exactly with a served body; a file that
// cannot be opened yields an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WebServing : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTempDir("web"); }
  // Stops the server before deleting the directory, so the process no longer has the database
  // under it open.
  void TearDown() override {
    server.stop();
    std::filesystem::remove_all(dir);
  }
  void start() {
    ASSERT_TRUE(server.start(dir / "scores.db", kPassword, {"--rate-limit", "0", "--access-log", "off"}))
        << server.stderrText();
  }
  // Rows written straight into the store, as a database from before the
  // server's name filter could hold them.
  void seed(const std::vector<std::tuple<std::string, std::string, int>>& rows) {
    // Must run before start(): the CREATE TABLE has no IF NOT EXISTS, so it fails if the table
    // already exists.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "scores.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE scores (id INTEGER PRIMARY KEY, board TEXT NOT NULL,"
                           " name BLOB NOT NULL, score INTEGER NOT NULL,"
                           " submitted_at INTEGER NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Every seeded row gets submitted_at 0, and the name is bound as a blob with an explicit
    // length, so embedded NUL and ESC bytes are stored as they are.
    sqlite3_prepare_v2(db, "INSERT INTO scores(board, name, score, submitted_at) VALUES(?,?,?,0)", -1, &st, nullptr);
    for (const auto& [board, name, score] : rows) {
      sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_blob(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 3, score);
      EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
      // Resetting lets the one prepared statement insert the next row; the next loop pass rebinds
      // all three parameters.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  // Fails the test on any status but 200; paths expected to give another status call get()
  // directly.
  Reply page(const std::string& path) {
    auto r = get(server.port, path);
    EXPECT_EQ(r.status, 200) << path;
    return r;
  }

  std::filesystem::path dir;
  ServerProcess server;
};

TEST_F(WebServing, EveryPageAndFileCarriesTheSecurityHeaders) {
  start();
  const std::pair<const char*, const char*> paths[] = {
      {"/", "text/html; charset=utf-8"},
      {"/arcade", "text/html; charset=utf-8"},
      {"/asteroids?ref=x", "text/html; charset=utf-8"},
      {"/extend.json", "application/json; charset=utf-8"},
      {"/site.css", "text/css; charset=utf-8"},
      {"/favicon.svg", "image/svg+xml; charset=utf-8"},
      {"/fonts/title.otf", "font/otf"},
      {"/fonts/text.otf", "font/otf"},
      {"/fonts/OFL.txt", "text/plain; charset=utf-8"},
  };
  for (auto [path, type] : paths) {
    auto r = page(path);
    EXPECT_EQ(headerValue(r, "Content-Type"), type) << path;
    auto csp = headerValue(r, "Content-Security-Policy");
    EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << path;
    EXPECT_NE(csp.find("frame-ancestors 'none'"), std::string::npos) << path;
    // With default-src 'none' and no script-src, the policy allows no script on any of these
    // paths.
    EXPECT_EQ(csp.find("script-src"), std::string::npos) << path;
    EXPECT_EQ(headerValue(r, "X-Content-Type-Options"), "nosniff") << path;
    EXPECT_EQ(headerValue(r, "Referrer-Policy"), "no-referrer") << path;
    EXPECT_NE(headerValue(r, "Cache-Control").find("max-age="), std::string::npos) << path;
  }
  EXPECT_EQ(headerValue(page("/"), "Cache-Control"), "public, max-age=5");
  // Only the listed paths are served; an unknown extension and the bare fonts directory give 404.
  EXPECT_EQ(get(server.port, "/arcade.xml").status, 404);
  EXPECT_EQ(get(server.port, "/fonts/").status, 404);
}

TEST_F(WebServing, PagesFollowEachSubmissionAndTheGamesRepliesStayAsTheyWere) {
  start();
  // Each view built once before the submission must be built again after it.
  for (const char* path : {"/", "/arcade"})
    EXPECT_NE(page(path).body.find("No scores yet."), std::string::npos) << path;
  EXPECT_NE(page("/arcade.json").body.find("\"entries\":[]"), std::string::npos);
  // The name decodes to "Q&A " followed by the single byte 0xE9.
  ASSERT_EQ(get(server.port, submitTarget("ZTarcade7", kPassword, "Q%26A+%E9", "4200")).status, 200);

  // On the page, the 0xE9 byte is shown as UTF-8 C3 A9, the ampersand as an entity, and the score
  // with a thousands separator.
  EXPECT_NE(page("/").body.find("<td class=\"name\">Q&amp;A \xC3\xA9</td><td class=\"score\">4,200</td>"),
            std::string::npos);
  EXPECT_NE(page("/arcade").body.find("<td class=\"name\">Q&amp;A \xC3\xA9</td>"), std::string::npos);
  EXPECT_EQ(page("/arcade.json").body,
            "{\"table\":\"arcade\",\"title\":\"Arcade\",\"entries\":"
            "[{\"rank\":1,\"name\":\"Q\\u0026A \xC3\xA9\",\"score\":4200}]}\n");
  // The submission to arcade leaves the extend table empty.
  EXPECT_EQ(page("/extend.json").body, "{\"table\":\"extend\",\"title\":\"Extend\",\"entries\":[]}\n");

  // The game's fetch: the stored bytes, as plain text, without the pages' headers.
  auto game = get(server.port, tablePath("ZTarcade7"));
  // The game's reply keeps the stored byte 0xE9 unconverted, matching the iso-8859-1 charset
  // checked next.
  EXPECT_EQ(game.body, "[Q&A \xE9][4200]<br>");
  EXPECT_EQ(headerValue(game, "Content-Type"), "text/plain; charset=iso-8859-1");
  EXPECT_EQ(headerValue(game, "Content-Security-Policy"), "");
}

TEST_F(WebServing, MarkupInAnOlderDatabaseShowsAsText) {
  seed({{"ZTsurvival7", "<script>alert(1)</script>", 30},
        {"ZTsurvival7", "<img src=x onerror=alert(2)>", 20},
        {"ZTsurvival7", std::string("nul\0\x1b", 5), 10}});
  start();
  for (const char* path : {"/", "/survival"}) {
    auto body = page(path).body;
    EXPECT_EQ(body.find("<script"), std::string::npos) << path;
    EXPECT_EQ(body.find("<img"), std::string::npos) << path;
    EXPECT_NE(body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << path;
    EXPECT_NE(body.find("&lt;img src=x onerror=alert(2)&gt;"), std::string::npos) << path;
    EXPECT_NE(body.find("nul\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos) << path;
  }
  auto json = page("/survival.json").body;
  EXPECT_NE(json.find(R"("name":"\u003cscript\u003ealert(1)\u003c/script\u003e")"), std::string::npos);
  EXPECT_NE(json.find(R"("name":"nul\u0000\u001b")"), std::string::npos);
}

TEST_F(WebServing, ServesTheGamesOwnFontsWithTheirLicence) {
  start();
  auto font = page("/fonts/title.otf").body;
  // The size check keeps an empty body from matching an empty readFile result when the font file
  // is missing.
  EXPECT_GT(font.size(), 1000u);
  EXPECT_EQ(font, readFile(ZENTARA_FONT_MAIN));
  // rfind with position 0 only matches at the start, so the licence must begin with this heading.
  EXPECT_EQ(page("/fonts/OFL.txt").body.rfind("SIL OPEN FONT LICENSE Version 1.1", 0), 0u);
  auto css = page("/site.css").body;
  EXPECT_NE(css.find("url(\"/fonts/title.otf\")"), std::string::npos);
  EXPECT_NE(css.find("url(\"/fonts/text.otf\")"), std::string::npos);
}

}  // namespace
