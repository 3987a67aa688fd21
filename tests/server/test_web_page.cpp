// The web pages' text: escaping of stored names, page and JSON building, routes.
#include <gtest/gtest.h>

#include <climits>

#include "WebPage.h"

using namespace zscore;

namespace {

// True when `s` is well-formed UTF-8 with no C0/C1 control characters other
// than the line breaks the page's own markup uses.
bool cleanUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\n') || c == 0x7f) return false;
      continue;
    }
    // The lead byte sets how many continuation bytes follow: 0xf0 and up take 3, 0xe0 and up take
    // 2, and 0xc2 and up take 1. Bytes 0x80 to 0xc1 are either continuation bytes or overlong
    // leads, so they fail as -1.
    int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 ? 1 : -1;
    // The check uses >= so that a sequence cut short by the end of the string fails. For example,
    // a lone 0xC3 at i = size - 1 gives i + 1 >= size.
    if (more < 0 || i + static_cast<std::size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xc0) != 0x80) return false;
    // C1 controls U+0080 to U+009F encode as C2 80 to C2 9F. The Latin-1 byte 0x85, sent on as C2
    // 85, is therefore rejected here.
    if (c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0) return false;  // C1
    // This skips the continuation bytes; the loop's own ++i then lands on the next lead byte.
    i += static_cast<std::size_t>(more);
  }
  return true;
}

// nameCells joins the text of every name cell in page order, each followed by '|'. One string
// comparison then checks both the escaped text and the row order.
std::string nameCells(const std::string& page) {
  std::string out;
  const std::string open = "<td class=\"name\">";
  for (auto pos = page.find(open); pos != std::string::npos; pos = page.find(open, pos)) {
    pos += open.size();
    // pos already points past the opening tag, so the cell text runs from there up to the next
    // "</td>".
    out += page.substr(pos, page.find("</td>", pos) - pos) + "|";
  }
  return out;
}

}  // namespace

TEST(WebEscaping, NamesAreLatin1TextInHtmlAndJson) {
  struct Case {
    std::string stored;
    std::string html;
    std::string json;
  };
  const std::string replacement = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"Ann", "Ann", R"("Ann")"},
      {"", "", R"("")"},
      {"a&b", "a&amp;b", R"("a\u0026b")"},
      {"&lt;b&gt;", "&amp;lt;b&amp;gt;", R"("\u0026lt;b\u0026gt;")"},
      {"<script>", "&lt;script&gt;", R"("\u003cscript\u003e")"},
      {"\"q'`", "&quot;q&#39;`", R"("\"q'`")"},
      {"x/=y\\", "x/=y\\", R"("x/=y\\")"},
      {"  two  ", "  two  ", R"("  two  ")"},
      // High bytes are Latin-1 characters, sent on as UTF-8.
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF", "\"\xC2\xA0\xC3\xBF\""},
      // Control characters, from databases older than the name filter.
      {std::string("a\0b", 3), "a" + replacement + "b", R"("a\u0000b")"},
      {"\x1b\x7f\x85", replacement + replacement + replacement, R"("\u001b\u007f\u0085")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(htmlFromLatin1(c.stored), c.html) << c.stored;
    EXPECT_EQ(jsonFromLatin1(c.stored), c.json) << c.stored;
  }
}

// All 256 byte values are tried between 'a' and 'z', so each one is checked with text on both
// sides of it.
TEST(WebEscaping, EveryByteComesOutAsCleanInertText) {
  for (int b = 0; b < 256; ++b) {
    std::string name = "a" + std::string(1, static_cast<char>(b)) + "z";
    auto html = htmlFromLatin1(name);
    auto json = jsonFromLatin1(name);
    EXPECT_TRUE(cleanUtf8(html)) << b;
    EXPECT_TRUE(cleanUtf8(json)) << b;
    EXPECT_EQ(html.find_first_of("<>\"'"), std::string::npos) << b;
    // The JSON's own enclosing quotes are cut off first, and then no raw < > or & may appear
    // inside the string.
    EXPECT_EQ(json.substr(1, json.size() - 2).find_first_of("<>&"), std::string::npos) << b;
    // The only unescaped quote marks are the string's own.
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
      if (json[i] == '"') {
        EXPECT_EQ(json[i - 1], '\\') << b;
      }
    }
  }
}

// INT32_MIN checks a magnitude one larger than INT32_MAX can hold.
TEST(WebPages, ScoresAreGroupedByThousands) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-1000, "-1,000"},
      {-999, "-999"},
      {123456, "123,456"},
      {INT32_MAX, "2,147,483,647"},
      {INT32_MIN, "-2,147,483,648"},
  };
  for (auto [score, text] : cases) EXPECT_EQ(groupedScore(score), text) << score;
}

TEST(WebPages, TablePageShowsEveryRowRankedWithNamesAsText) {
  // The first name would be live markup if left raw. The stored text "&amp;" must be escaped
  // again, to "&amp;amp;".
  std::vector<Entry> rows = {{"<img src=x onerror=alert(1)>", 900}, {"Ann", 800}, {"&amp;", 800}, {"\xE9", -5}};
  // Index 0 is the arcade table, which the heading checked below confirms.
  auto page = renderTablePage(0, rows);
  EXPECT_EQ(nameCells(page), "&lt;img src=x onerror=alert(1)&gt;|Ann|&amp;amp;|\xC3\xA9|");
  EXPECT_EQ(page.find("<img"), std::string::npos);
  for (const char* cell : {"<td class=\"rank\">1</td>", "<td class=\"rank\">4</td>", "<td class=\"score\">-5</td>",
                           "<td class=\"score\">900</td>"})
    EXPECT_NE(page.find(cell), std::string::npos) << cell;
  EXPECT_NE(page.find("<h1><a href=\"/arcade\">Arcade</a></h1>"), std::string::npos);
  EXPECT_TRUE(cleanUtf8(page));
  // The page uses nothing from elsewhere and no script.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // No "//" in the page means no absolute or protocol-relative link and no script comment.
  EXPECT_EQ(page.find("//"), std::string::npos);
}

TEST(WebPages, FrontPageShowsTheBestOfEachTableAndLinksTheRest) {
  std::vector<std::vector<Entry>> tables(4);
  // Table 0 gets 30 entries, p1 to p30, with scores 1000 down to 971. Table 1 gets a single entry,
  // and tables 2 and 3 stay empty.
  for (int i = 0; i < 30; ++i) tables[0].push_back({"p" + std::to_string(i + 1), 1000 - i});
  tables[1] = {{"solo", 7}};
  auto page = renderFrontPage(tables);

  std::string wantNames;
  for (int i = 1; i <= 10; ++i) wantNames += "p" + std::to_string(i) + "|";
  // Only the first ten names of table 0 appear, followed by table 1's one name. The empty tables
  // add no name cells.
  EXPECT_EQ(nameCells(page), wantNames + "solo|");
  // The link reports the full count of 30 and leads to table 0's own page.
  EXPECT_NE(page.find("<a href=\"/arcade\">All 30 &rarr;</a>"), std::string::npos);
  EXPECT_EQ(page.find("All 1 "), std::string::npos);  // a short table needs no link
  for (const auto& t : webTables())
    EXPECT_NE(page.find("<section class=\"board\" id=\"" + std::string(t.slug) + "\">"), std::string::npos) << t.slug;
  // The two tables without entries say so.
  std::size_t empties = 0;
  // Searching again from pos + 1 counts each occurrence exactly once.
  for (auto pos = page.find("No scores yet."); pos != std::string::npos; pos = page.find("No scores yet.", pos + 1))
    ++empties;
  EXPECT_EQ(empties, 2u);
}

TEST(WebPages, JsonListsRankNameAndScore) {
  EXPECT_EQ(renderTableJson(1, {}), R"({"table":"extend","title":"Extend","entries":[]})"
                                    "\n");
  // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int. Ranks
  // start at 1 and follow the order of the rows.
  EXPECT_EQ(renderTableJson(3, {{"a\"<", 10}, {"\xE9", -2147483647 - 1}}),
            R"({"table":"asteroids","title":"Asteroid","entries":[)"
            R"({"rank":1,"name":"a\"\u003c","score":10},)"
            "{\"rank\":2,\"name\":\"\xC3\xA9\",\"score\":-2147483648}]}\n");
}

TEST(WebRoutes, ReadableNamesForPagesAndJson) {
  // webTables() and tableNames() must list the tables in the same order, so an index means the
  // same table in both.
  ASSERT_EQ(webTables().size(), tableNames().size());
  for (std::size_t t = 0; t < webTables().size(); ++t) EXPECT_EQ(webTables()[t].id, tableNames()[t]);

  using V = WebRoute::View;
  struct Case {
    const char* path;
    std::optional<std::pair<V, std::size_t>> want;
  };
  // Matching is exact and case-sensitive. A trailing slash, a doubled suffix, a percent-encoded
  // dot, an empty path or an extra leading slash all give no route.
  const Case cases[] = {
      {"/", std::pair{V::Front, 0}},
      {"/arcade", std::pair{V::TablePage, 0}},
      {"/extend", std::pair{V::TablePage, 1}},
      {"/survival.json", std::pair{V::TableJson, 2}},
      {"/asteroids", std::pair{V::TablePage, 3}},
      {"/asteroids.json", std::pair{V::TableJson, 3}},
      {"", std::nullopt},
      {"/Arcade", std::nullopt},
      {"/arcade/", std::nullopt},
      {"/arcade.json.json", std::nullopt},
      {"/.json", std::nullopt},
      {"/ZTarcade7", std::nullopt},
      {"/arcade%2ejson", std::nullopt},
      {"/members/orvane/ZTarcade7.php", std::nullopt},
      {"//arcade", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = webRoute(c.path);
    // ASSERT ends the test on a mismatch, so c.want is dereferenced only when it holds a value.
    ASSERT_EQ(r.has_value(), c.want.has_value()) << c.path;
    if (r) {
      EXPECT_EQ(r->view, c.want->first) << c.path;
      EXPECT_EQ(r->table, c.want->second) << c.path;
    }
  }
}
