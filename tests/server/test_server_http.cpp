// The real server on a loopback port, spoken to over plain sockets.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "RequestHead.h"
#include "ServerHarness.h"

using namespace harness;
using zscore::kMaxHeadBytes;
using zscore::kMaxHeaderLines;

namespace {

const std::string kPassword = "pw-4f9a_test";

class ScoreServer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir("scored");
    startServer({"--rate-limit", "0"});
  }
  void TearDown() override {
    server.stop();
    std::filesystem::remove_all(dir);
  }
  void startServer(std::vector<std::string> extra) {
    extra.push_back("--access-log");
    extra.push_back((dir / "access.log").string());
    ASSERT_TRUE(server.start(dir / "scores.db", kPassword, extra)) << server.stderrText();
  }
  Reply submit(const std::string& table, const std::string& encodedName, const std::string& score,
               const std::string& password = kPassword) {
    return get(server.port, submitTarget(table, password, encodedName, score));
  }
  std::string fetch(const std::string& table) {
    auto r = get(server.port, tablePath(table));
    EXPECT_EQ(r.status, 200);
    return r.body;
  }

  std::filesystem::path dir;
  ServerProcess server;
};

// Whether the server has closed a connection we hold (without reading it).
bool closedByServer(int fd, std::chrono::milliseconds wait) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  return poll(&p, 1, static_cast<int>(wait.count())) > 0 && (p.revents & (POLLHUP | POLLRDHUP));
}

std::size_t closedByServer(const std::vector<int>& fds) {
  return static_cast<std::size_t>(
      std::count_if(fds.begin(), fds.end(), [](int fd) { return closedByServer(fd, 0ms); }));
}

TEST_F(ScoreServer, OrdersByScoreThenBySubmissionAndKeepsTablesApart) {
  EXPECT_EQ(fetch("ZTarcade7"), "");
  const std::pair<const char*, const char*> subs[] = {
      {"A", "100"}, {"B", "300"}, {"C", "200"}, {"D", "300"}, {"E", "-5"}};
  for (auto [name, score] : subs) EXPECT_EQ(submit("ZTarcade7", name, score).status, 200);
  const std::string want = "[B][300]<br>[D][300]<br>[C][200]<br>[A][100]<br>[E][-5]<br>";
  EXPECT_EQ(fetch("ZTarcade7"), want);
  EXPECT_EQ(fetch("ZTextend7"), "");
  EXPECT_EQ(fetch("ZTsurvival7"), "");
  EXPECT_EQ(fetch("ZTasteroids7"), "");

  // The submission answers with the updated table, as plain text.
  auto r = submit("ZTextend7", "Z", "1");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "[Z][1]<br>");
  EXPECT_NE(r.headers.find("Content-Type: text/plain"), std::string::npos) << r.headers;
  EXPECT_EQ(fetch("ZTarcade7"), want);
}

// Fetches are the same bytes for everyone until the next submission: any
// HTTP cache may keep them a moment and ask again with their validator.
TEST_F(ScoreServer, FetchesAreCacheableAndRevalidated) {
  ASSERT_EQ(submit("ZTarcade7", "A", "10").status, 200);
  auto first = get(server.port, tablePath("ZTarcade7"));
  EXPECT_EQ(headerValue(first, "Cache-Control"), "public, max-age=5");
  const std::string tag = headerValue(first, "ETag");
  ASSERT_FALSE(tag.empty()) << first.headers;
  auto conditional = [&](const std::string& ifNoneMatch) {
    return rawRequest(server.port, "GET " + tablePath("ZTarcade7") +
                                       " HTTP/1.1\r\nHost: x\r\n"
                                       "If-None-Match: " +
                                       ifNoneMatch + "\r\n\r\n");
  };
  auto same = conditional("\"other\", " + tag);
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  EXPECT_EQ(headerValue(same, "ETag"), tag);
  EXPECT_EQ(headerValue(same, "Content-Length"), std::to_string(first.body.size()));
  EXPECT_EQ(get(server.port, tablePath("ZTextend7")).status, 200);  // other tables, other tags
  EXPECT_EQ(conditional("\"other\"").status, 200);

  // A submission's reply is the new table, for the submitter alone.
  auto sub = submit("ZTarcade7", "B", "20");
  EXPECT_EQ(headerValue(sub, "Cache-Control"), "no-store");
  EXPECT_EQ(headerValue(sub, "ETag"), "");
  auto changed = conditional(tag);
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "[B][20]<br>[A][10]<br>");
  EXPECT_NE(headerValue(changed, "ETag"), tag);
  // The game's own request gets its table as ever.
  EXPECT_EQ(get(server.port, tablePath("ZTarcade7")).body, "[B][20]<br>[A][10]<br>");
}

// Behind a proxy every connection comes from the proxy: the player it names
// is who the rate and the log are about, and nobody else may name one.
TEST_F(ScoreServer, ATrustedProxyNamesThePlayer) {
  server.stop();
  startServer({"--rate-limit", "1", "--trusted-proxy", "127.0.0.1"});
  auto viaProxy = [&](const char* from, const std::string& named, const std::string& name) {
    int fd = connectLoopback(server.port, from);
    sendAll(fd, "GET " + submitTarget("ZTarcade7", kPassword, name, "1") +
                    " HTTP/1.1\r\nHost: x\r\nX-Real-IP: " + named + "\r\n\r\n");
    auto r = parseReply(readAll(fd, 10s));
    close(fd);
    return r.status;
  };
  EXPECT_EQ(viaProxy("127.0.0.1", "192.0.2.1", "p1"), 200);
  EXPECT_EQ(viaProxy("127.0.0.1", "192.0.2.2", "p2"), 200);
  EXPECT_EQ(viaProxy("127.0.0.1", "192.0.2.1", "p1"), 429);
  // Addresses of one IPv6 /64 are one subscriber's; IPv4 ones, however
  // written, count one by one.
  EXPECT_EQ(viaProxy("127.0.0.1", "2001:db8:7:7::1", "v1"), 200);
  EXPECT_EQ(viaProxy("127.0.0.1", "2001:db8:7:7:1:2:3:4", "v2"), 429);
  EXPECT_EQ(viaProxy("127.0.0.1", "::ffff:192.0.2.5", "m1"), 200);
  EXPECT_EQ(viaProxy("127.0.0.1", "::ffff:192.0.2.6", "m2"), 200);
  // Anyone else's header is ignored: they are who their address says.
  EXPECT_EQ(viaProxy("127.0.0.2", "192.0.2.3", "q1"), 200);
  EXPECT_EQ(viaProxy("127.0.0.2", "192.0.2.4", "q2"), 429);
  server.stop();
  std::ifstream in(dir / "access.log");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(" 192.0.2.2 GET ZTarcade7 submit 200 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.0.2 GET ZTarcade7 submit 429 "), std::string::npos) << log;
}

TEST_F(ScoreServer, ServesOnlyTheBestThirty) {
  for (int i = 1; i <= 35; ++i) {
    std::string name = std::string("p") + std::to_string(i);
    ASSERT_EQ(submit("ZTarcade7", name, std::to_string(i * 10)).status, 200);
  }
  auto body = fetch("ZTarcade7");
  std::vector<std::string> entries;
  for (std::size_t pos = 0, next; (next = body.find("<br>", pos)) != std::string::npos; pos = next + 4)
    entries.push_back(body.substr(pos, next - pos));
  ASSERT_EQ(entries.size(), 30u);
  EXPECT_EQ(entries.front(), "[p35][350]");
  EXPECT_EQ(entries.back(), "[p6][60]");
}

TEST_F(ScoreServer, WrongOrMissingPasswordStoresNothing) {
  EXPECT_EQ(submit("ZTarcade7", "X", "5", "wrong").status, 403);
  EXPECT_EQ(submit("ZTarcade7", "X", "5", "").status, 403);
  EXPECT_EQ(submit("ZTarcade7", "X", "5", kPassword + "x").status, 403);
  EXPECT_EQ(get(server.port, tablePath("ZTarcade7") + "?name=X&score=5").status, 403);
  EXPECT_EQ(fetch("ZTarcade7"), "");
}

TEST_F(ScoreServer, HostileNamesAreStoredHarmlessly) {
  // Encoded name as sent -> name as it must come back in the table.
  const std::pair<std::string, std::string> cases[] = {
      {"%5BA%5D%5B9%5D", "A9"},
      {"x%3Cbr%3Ey", "xbry"},
      {"%22q%27%60", "\"q'`"},
      {"a%00b", "ab"},
      {"c%0D%0Ad", "cd"},
      {"x%27%29%3B%20DROP%20TABLE%20scores%3B--", "x'); DROP "},
      {"Robert%27%3B--", "Robert';--"},
      {"%25s%25n%26%3D", "%s%n&="},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJ"},
      {"+%2B+", " + "},
      {"a%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9", "a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
  };
  int score = 1000;
  std::string want;
  for (const auto& [sent, stored] : cases) {
    ASSERT_EQ(submit("ZTextend7", sent, std::to_string(score)).status, 200) << sent;
    want += "[" + stored + "][" + std::to_string(score) + "]<br>";
    --score;
  }
  EXPECT_EQ(fetch("ZTextend7"), want);
  // The SQL text did nothing to the store: other tables still work.
  EXPECT_EQ(submit("ZTarcade7", "ok", "1").status, 200);
  EXPECT_EQ(fetch("ZTarcade7"), "[ok][1]<br>");
}

TEST_F(ScoreServer, ScoresAtTheInt32LimitsAndBeyond) {
  EXPECT_EQ(submit("ZTarcade7", "lo", "-2147483648").status, 200);
  EXPECT_EQ(submit("ZTarcade7", "hi", "2147483647").status, 200);
  EXPECT_EQ(submit("ZTarcade7", "zero", "0").status, 200);
  for (const char* bad :
       {"2147483648", "-2147483649", "4294967296", "1.5", "", "%2B5", "0x10", "%205", "12a", "99999999999999999999999"})
    EXPECT_EQ(submit("ZTarcade7", "bad", bad).status, 400) << bad;
  EXPECT_EQ(fetch("ZTarcade7"), "[hi][2147483647]<br>[zero][0]<br>[lo][-2147483648]<br>");
}

// Everything but the game's tables and the web page's views and files, which
// a proxy may pass on from all of "/".
TEST_F(ScoreServer, UnknownPathsAnswer404) {
  for (const char* path : {"/members/orvane/",
                           "/members/orvane/ZTarcade8.php",
                           "/members/orvane/ztarcade7.php",
                           "/members/orvane/ZTarcade7.php/x",
                           "/members/orvane/../orvane/ZTarcade7.php",
                           "/index.html",
                           "/members/orvane/ZTarcade7.php%00",
                           "/arcade/",
                           "/arcade.json/",
                           "/Arcade",
                           "/arcade.JSON",
                           "/arcade.html",
                           "//arcade",
                           "/arcade/../extend",
                           "/%61rcade",
                           "/ZTarcade7",
                           "/ZTarcade7.json",
                           "/fonts",
                           "/fonts/title",
                           "/fonts/../site.css",
                           "/site.css/",
                           "/robots.txt",
                           "/favicon.ico",
                           "/.env",
                           "/members/",
                           "/members"}) {
    auto r = get(server.port, path);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_TRUE(r.closed) << path;
  }
  EXPECT_EQ(
      get(server.port, std::string("/members/orvane/ZTnone.php?password=") + kPassword + "&name=a&score=1").status,
      404);
}

TEST_F(ScoreServer, MalformedRequestsNeverStopIt) {
  const std::string huge(64 * 1024, 'A');
  const std::string cases[] = {
      "GARBAGE\r\n\r\n",
      "GET\r\n\r\n",
      "GET /members/orvane/ZTarcade7.php HTTP/9.9\r\n\r\n",
      "GET /members/orvane/ZTarcade7.php?" + huge + " HTTP/1.0\r\n\r\n",
      "GET / HTTP/1.0\r\nX: " + huge + "\r\n\r\n",
      "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n",
      "GET /members/orvane/ZTarcade7.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
      "ffffffffffffffff\r\n",
      "POST /members/orvane/ZTarcade7.php HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello",
      std::string("GET /x\0\x01\x02\xff HTTP/1.0\r\n\r\n", 23),
      "GET /members/orvane/ZTarcade7.php?password=%&name=%G1&score=%%% HTTP/1.0\r\n\r\n",
      "GET /members/orvane/ZTarcade7.php?score=1&score=2&password=" + kPassword + "&name=x HTTP/1.0\r\n\r\n",
  };
  // Blank lines before a request line are allowed; they just wait for more.
  for (const auto& blank : {std::string("\r\n\r\n"), std::string(3000, '\n')}) {
    auto r = rawRequest(server.port, blank, 200ms);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.closed);
  }
  for (const auto& bytes : cases) {
    auto r = rawRequest(server.port, bytes);
    // A refusal, then the close: never a stored entry, a hang or a silent close.
    EXPECT_GE(r.status, 400) << bytes.substr(0, 60);
    EXPECT_TRUE(r.closed) << bytes.substr(0, 60);
  }
  EXPECT_EQ(fetch("ZTarcade7"), "");
  EXPECT_EQ(submit("ZTarcade7", "alive", "1").status, 200);
}

// Requests the HTTP library alone would answer wrongly.
TEST_F(ScoreServer, RequestLinesAndHeadersAreJudgedByTheStandard) {
  struct Case {
    std::string bytes;
    int status;
  };
  const std::string fetchLine = "GET /members/orvane/ZTarcade7.php";
  const Case cases[] = {
      {fetchLine + " HTTP/1.1\r\n\r\n", 400},                             // no Host
      {fetchLine + " HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},       // two
      {fetchLine + std::string(1, '\0') + "junk HTTP/1.0\r\n\r\n", 400},  // NUL in the target
      {"GET http://example.com/members/orvane/ZTarcade7.php HTTP/1.1\r\nHost: example.com\r\n\r\n",
       200},                                   // absolute form
      {fetchLine + " HTTP/1.0\r\n\r\n", 200},  // HTTP/1.0 needs no Host
      {fetchLine + " HTTP/1.1\r\nHost: x\r\n\r\n", 200},
      // A length past 64 bits, which the library answered with two status lines.
      {fetchLine + " HTTP/1.1\r\nHost: x\r\nContent-Length: 18446744073709551616\r\n\r\n", 400},
      {fetchLine + " HTTP/1.0\r\nContent-Length: 99999999999999999999999999\r\n\r\n", 400},
      {fetchLine + " HTTP/1.0\r\nContent-Length: 18446744073709551615\r\n\r\n", 413},
      // What it answered in its own words, or closed without any.
      {"GARBAGE\r\n\r\n", 400},
      {fetchLine + "\r\n\r\n", 400},
      {fetchLine + " HTTP/2.0\r\n\r\n", 505},
      {fetchLine + " HTTP/1.0\r\nno colon\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    auto r = rawRequest(server.port, c.bytes);
    EXPECT_EQ(r.status, c.status) << c.bytes;
    EXPECT_EQ(r.body.find("HTTP/1."), std::string::npos) << "a second answer to " << c.bytes;
    EXPECT_EQ(headerValue(r, "X-Content-Type-Options"), "nosniff") << c.bytes;
    EXPECT_TRUE(r.closed) << c.bytes;
  }
  // One answer, not the library's 400 header block twice.
  auto r = rawRequest(server.port, "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body.find("HTTP/1.1"), std::string::npos) << r.body;
  // A keep-alive request still gets one answer, then the connection closes.
  auto k = rawRequest(server.port, fetchLine + " HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n");
  EXPECT_EQ(k.status, 200);
  EXPECT_TRUE(k.closed);
}

// A head of exactly `size` bytes asking for `path`, made long in one of
// three ways.
enum class LongHead { Target, OneHeader, MostHeaderLines };
std::string headOfSize(LongHead how, const std::string& path, std::size_t size) {
  const std::string line = "GET " + path + " HTTP/1.0\r\n";
  switch (how) {
    case LongHead::Target: {
      const std::string start = "GET " + path + "?", end = " HTTP/1.0\r\n\r\n";
      return start + std::string(size - start.size() - end.size(), 'a') + end;
    }
    case LongHead::OneHeader:
      return line + "X: " + std::string(size - line.size() - 7, 'a') + "\r\n\r\n";
    case LongHead::MostHeaderLines: {
      std::vector<std::string> lines(kMaxHeaderLines);
      std::size_t used = line.size() + 2;
      for (std::size_t i = 0; i < lines.size(); ++i) used += (lines[i] = "H" + std::to_string(i) + ": \r\n").size();
      for (std::size_t i = 0; used < size; ++i, ++used) lines[i % lines.size()].insert(3, "v");
      std::string head = line;
      for (const auto& l : lines) head += l;
      return head + "\r\n";
    }
  }
  return {};
}

// Every head gets one answer: up to the limits the request's own, past them
// a refusal. With too little memory per connection the library closed heads
// of 7.6-8 KiB, within the limit, without a word.
TEST_F(ScoreServer, EveryHeadIsAnsweredOnceWhateverItsSize) {
  std::vector<std::size_t> sizes = {kMaxHeadBytes - 1, kMaxHeadBytes, kMaxHeadBytes + 1, kMaxHeadBytes + 2,
                                    kMaxHeadBytes + 3};
  for (std::size_t size = kMaxHeadBytes - 700; size < kMaxHeadBytes + 200; size += 7) sizes.push_back(size);
  // The front page has the longest reply head; a table's is the game's.
  for (const std::string path : {"/", "/members/orvane/ZTarcade7.php"})
    for (auto how : {LongHead::Target, LongHead::OneHeader, LongHead::MostHeaderLines}) {
      const int own = get(server.port, path).status;
      const int ownWithQuery = rawRequest(server.port, headOfSize(LongHead::Target, path, 200)).status;
      for (auto size : sizes) {
        auto head = headOfSize(how, path, size);
        ASSERT_EQ(head.size(), size);
        // The request line of a long target ends two bytes before its head.
        bool lineTooLong = how == LongHead::Target && size - 2 > kMaxHeadBytes;
        int want = size <= kMaxHeadBytes ? (how == LongHead::Target ? ownWithQuery : own) : lineTooLong ? 414 : 431;
        auto r = rawRequest(server.port, head);
        ASSERT_EQ(r.status, want) << path << " head of " << size << " bytes, made long by way " << int(how);
        EXPECT_EQ(r.body.find("HTTP/1."), std::string::npos) << size;
        EXPECT_TRUE(r.closed) << size;
      }
    }
}

// Every reply, whoever makes it, names its charset and forbids sniffing: a
// name from a database older than the name filter may read "<script>".
TEST_F(ScoreServer, EveryReplyNamesItsCharsetAndForbidsSniffing) {
  server.stop();
  startServer({"--rate-limit", "1"});
  const std::string table = tablePath("ZTarcade7");
  const std::string tag = headerValue(get(server.port, table), "ETag");
  struct Case {
    std::string bytes;
    int status;
  };
  const Case cases[] = {
      {"GET " + table + " HTTP/1.0\r\n\r\n", 200},
      {"GET " + table + " HTTP/1.0\r\nIf-None-Match: " + tag + "\r\n\r\n", 304},
      {"GET " + submitTarget("ZTarcade7", kPassword, "n", "1") + " HTTP/1.0\r\n\r\n", 200},
      {"GET " + submitTarget("ZTarcade7", kPassword, "n", "2") + " HTTP/1.0\r\n\r\n", 429},
      {"GET " + table + "?name=%zz HTTP/1.0\r\n\r\n", 400},
      {"GET " + submitTarget("ZTextend7", "wrong", "n", "1") + " HTTP/1.0\r\n\r\n", 403},
      {"GET /nowhere HTTP/1.0\r\n\r\n", 404},
      {"PUT " + table + " HTTP/1.0\r\n\r\n", 405},
      {"GET " + table + " HTTP/1.0\r\nContent-Length: 3\r\n\r\nabc", 413},
      {"GET " + table + " HTTP/1.1\r\n\r\n", 400},
      {"GET /" + std::string(kMaxHeadBytes, 'a') + " HTTP/1.0\r\n\r\n", 414},
      {"GET / HTTP/1.0\r\nX: " + std::string(kMaxHeadBytes, 'a') + "\r\n\r\n", 431},
      {"GET " + table + " HTTP/3.0\r\n\r\n", 505},
      {"GET / HTTP/1.0\r\n\r\n", 200},
      {"GET /arcade.json HTTP/1.0\r\n\r\n", 200},
  };
  for (const auto& c : cases) {
    auto r = rawRequest(server.port, c.bytes);
    ASSERT_EQ(r.status, c.status) << c.bytes.substr(0, 80);
    EXPECT_EQ(headerValue(r, "X-Content-Type-Options"), "nosniff") << c.bytes.substr(0, 80);
    // A 304 has no body, so no type of its own.
    if (c.status != 304) {
      EXPECT_NE(headerValue(r, "Content-Type").find("; charset="), std::string::npos) << r.headers;
    }
  }
  // The game's tables are the bytes it sent, which it types as Latin-1.
  EXPECT_EQ(headerValue(get(server.port, table), "Content-Type"), "text/plain; charset=iso-8859-1");
}

TEST_F(ScoreServer, RequestBodiesAreRefused) {
  auto r = rawRequest(server.port,
                      "GET /members/orvane/ZTarcade7.php HTTP/1.1\r\nHost: x\r\nContent-Length: "
                      "4\r\nConnection: keep-alive\r\n\r\nabcd");
  EXPECT_EQ(r.status, 413);
  EXPECT_TRUE(r.closed);
}

// Idle clients (connected, nothing sent) and slow ones (half a request
// line) hold every place their address may have; whole requests from it
// still get in, long before any of them would time out.
TEST_F(ScoreServer, SlowAndIdleClientsDoNotStarveOthers) {
  constexpr int kHeld = 20;
  server.stop();
  startServer({"--rate-limit", "0", "--per-ip-connections", std::to_string(kHeld)});
  for (const std::string start : {"", "GET /members/orvane/ZTarc"}) {
    SCOPED_TRACE(start.empty() ? "idle" : "slow");
    std::vector<int> held;
    for (int i = 0; i < kHeld; ++i) {
      held.push_back(connectLoopback(server.port));
      ASSERT_GE(held.back(), 0);
      if (!start.empty()) sendAll(held.back(), start);
    }
    // A silent connection reaches the server only once the kernel stops
    // deferring it for want of bytes, a second or so later.
    ASSERT_TRUE(eventually([&] { return server.openSockets() == 1 + kHeld; })) << server.openSockets();
    auto t0 = Clock::now();
    EXPECT_EQ(get(server.port, tablePath("ZTarcade7")).status, 200);
    EXPECT_EQ(submit("ZTarcade7", "busy", "3").status, 200);
    EXPECT_LT(Clock::now() - t0, 5s);  // far from the 10 s time-out
    for (int fd : held) close(fd);
    ASSERT_TRUE(eventually([&] { return server.openSockets() == 1; })) << server.openSockets();
  }
}

TEST_F(ScoreServer, ManyConcurrentSubmissionsAreAllStored) {
  constexpr int kThreads = 16, kEach = 8;
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        if (submit("ZTsurvival7", std::string("t") + std::to_string(t), std::to_string(t * 100 + i)).status == 200)
          ++ok;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok.load(), kThreads * kEach);
  auto body = fetch("ZTsurvival7");
  EXPECT_EQ(body.rfind("[t15][1507]<br>[t15][1506]<br>", 0), 0u) << body.substr(0, 80);
}

// What a fresh read of the store says a table's reply is.
std::string bestThirtyInStore(const std::filesystem::path& db, const std::string& table) {
  std::string out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT name, score FROM scores WHERE board=?1 "
                       "ORDER BY score DESC, id ASC LIMIT 30",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      out += std::string("[") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "][" +
             std::to_string(sqlite3_column_int(st, 1)) + "]<br>";
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

// Served tables live in memory and follow the commits; they must stay what the
// store holds (ties earlier first, the cut at 30 falling inside a tie), however
// the submissions were grouped, and the same after a restart reads the store.
TEST_F(ScoreServer, ServedTablesMatchTheStoreWhateverTheGrouping) {
  const std::string tables[] = {"ZTarcade7", "ZTextend7"};
  std::vector<std::thread> threads;
  for (int t = 0; t < 12; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i)
        submit(tables[(t + i) % 2], std::string("c") + std::to_string(t) + "i" + std::to_string(i),
               std::to_string((t * 7 + i * 3) % 5));  // five scores: many ties
    });
  for (auto& th : threads) th.join();
  std::map<std::string, std::string> served;
  for (const auto& table : tables) {
    served[table] = fetch(table);
    auto stored = bestThirtyInStore(dir / "scores.db", table);
    EXPECT_EQ(served[table], stored);
    std::size_t rows = 0;
    for (std::size_t p = 0; (p = stored.find("<br>", p)) != std::string::npos; p += 4) ++rows;
    EXPECT_EQ(rows, 30u);
  }
  server.stop();
  startServer({"--rate-limit", "0"});
  for (const auto& table : tables) EXPECT_EQ(fetch(table), served[table]);
}

// The log says what was asked in words of its own; the password never
// reaches it, wherever a client puts it in the request line.
TEST_F(ScoreServer, AccessLogNeverHoldsThePassword) {
  submit("ZTarcade7", "logme", "1");
  submit("ZTarcade7", "logme", "1", "not-" + kPassword);
  const std::string hidden[] = {
      "GET /members/orvane/ZTarcade7.php%3Fpassword=" + kPassword + "&name=x&score=1 HTTP/1.0",
      "GET /" + kPassword + " HTTP/1.0",
      "GET /members/orvane/" + kPassword + ".php?x HTTP/1.0",
      kPassword + " /members/orvane/ZTarcade7.php HTTP/1.0",
      "GET /members/orvane/ZTarcade7.php#?password=" + kPassword + " HTTP/1.0",
  };
  for (const auto& line : hidden) rawRequest(server.port, line + "\r\nHost: x\r\n\r\n");
  server.stop();
  std::ifstream in(dir / "access.log");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(" 127.0.0.1 GET ZTarcade7 submit 200 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.0.1 GET ZTarcade7 submit 403 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.0.1 GET unknown 404 "), std::string::npos) << log;
  EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
  EXPECT_EQ(log.find("logme"), std::string::npos) << log;
  EXPECT_EQ(server.stderrText().find(kPassword), std::string::npos);
}

TEST_F(ScoreServer, RateLimitPerClientAndTable) {
  server.stop();
  startServer({"--rate-limit", "3"});
  // Requests without the password use up nothing of the rate.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(get(server.port, tablePath("ZTarcade7") + "?name=r&score=1").status, 403);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(submit("ZTarcade7", "r", std::to_string(i)).status, 200);
  auto r = submit("ZTarcade7", "r", "99");
  EXPECT_EQ(r.status, 429);
  EXPECT_TRUE(r.closed);
  EXPECT_EQ(submit("ZTextend7", "r", "5").status, 200);
  EXPECT_EQ(fetch("ZTarcade7"), "[r][2]<br>[r][1]<br>[r][0]<br>");
  // Guessing is braked: past the allowance even the right password waits.
  for (int i = 5; i < 10; ++i) EXPECT_EQ(submit("ZTsurvival7", "g", "1", "guess").status, 403);
  EXPECT_EQ(submit("ZTsurvival7", "g", "1", "guess").status, 429);
  EXPECT_EQ(submit("ZTsurvival7", "g", "1").status, 429);
}

TEST_F(ScoreServer, ConfiguredScoreRangeIsEnforced) {
  server.stop();
  startServer({"--rate-limit", "0", "--min-score", "0", "--max-score", "5000"});
  EXPECT_EQ(submit("ZTarcade7", "a", "5000").status, 200);
  EXPECT_EQ(submit("ZTarcade7", "b", "0").status, 200);
  EXPECT_EQ(submit("ZTarcade7", "c", "5001").status, 400);
  EXPECT_EQ(submit("ZTarcade7", "d", "-1").status, 400);
  EXPECT_EQ(fetch("ZTarcade7"), "[a][5000]<br>[b][0]<br>");
}

TEST_F(ScoreServer, ConnectionCapsHoldAcrossAllEventLoops) {
  // Four loops with a daemon each: a cap counted per loop would let a
  // second loop take a fifth connection.
  const std::vector<std::vector<std::string>> caps = {
      {"--per-ip-connections", "4"},
      {"--max-connections", "4", "--per-ip-connections", "0"},
  };
  for (const auto& cap : caps) {
    SCOPED_TRACE(cap[0]);
    server.stop();
    std::vector<std::string> args = {"--rate-limit", "0", "--threads", "4"};
    args.insert(args.end(), cap.begin(), cap.end());
    startServer(args);
    // Four submissions wait on a locked store, holding every place.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "scores.db").c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
      held.push_back(connectLoopback(server.port));
      sendAll(held.back(), "GET " + submitTarget("ZTarcade7", kPassword, "w", "1") + " HTTP/1.0\r\n\r\n");
    }
    ASSERT_TRUE(eventually([&] { return server.openSockets() == 1 + 4; })) << server.openSockets();
    // A fifth gets no place: one of the five is closed unanswered. Usually the
    // newcomer; but a loop that has not yet looked at its held request counts
    // it as still sending, and gives its place away (Admission's rule), so
    // which one is not asserted, only that four, not five, are served.
    auto r = get(server.port, tablePath("ZTarcade7"));
    int served = r.status == 200, refused = r.status == 0 && r.closed;
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    for (int fd : held) {
      const int status = parseReply(readAll(fd, 10s)).status;
      served += status == 200;
      refused += status == 0;
      close(fd);
    }
    EXPECT_EQ(served, 4);
    EXPECT_EQ(refused, 1);
    // Connections that have not sent a whole request give way: one is shut
    // for a newcomer. Which one is the order in which the loops took them,
    // and nothing ties that down (its rule is Admission's, tested alone).
    ASSERT_TRUE(eventually([&] { return server.openSockets() == 1; })) << server.openSockets();
    for (auto& fd : held) {
      fd = connectLoopback(server.port);
      sendAll(fd, "GET /members/orvane/ZTarc");
    }
    ASSERT_TRUE(eventually([&] { return server.openSockets() == 1 + 4; })) << server.openSockets();
    EXPECT_EQ(get(server.port, tablePath("ZTarcade7")).status, 200);
    EXPECT_TRUE(eventually([&] { return closedByServer(held) >= 1; }));
    EXPECT_EQ(closedByServer(held), 1u);
    for (int fd : held) close(fd);
  }
}

// Many slow clients from many addresses, and more from the player's own
// address (players behind one NAT share it), hold every place they can get;
// whole requests still get in at once.
TEST_F(ScoreServer, SlowClientsCannotLockOthersOut) {
  server.stop();
  startServer({"--rate-limit", "0", "--max-connections", "200", "--per-ip-connections", "16"});
  std::vector<int> slow;
  auto openSlow = [&](const std::string& from, int count) {
    for (int i = 0; i < count; ++i) {
      int fd = connectLoopback(server.port, from.c_str());
      ASSERT_GE(fd, 0) << from;
      sendAll(fd, "GET /members/orvane/ZTarc");
      slow.push_back(fd);
    }
  };
  for (int a = 2; a < 22; ++a) openSlow("127.0.0." + std::to_string(a), 16);
  openSlow("127.0.0.1", 20);
  // All have reached the server once each past a cap has shut another.
  EXPECT_TRUE(eventually([&] { return closedByServer(slow) == slow.size() - 200; })) << closedByServer(slow);
  std::vector<double> ms;
  for (const char* from : {"127.0.0.1", "127.0.0.99"})
    for (int i = 0; i < 10; ++i) {
      auto t0 = Clock::now();
      int fd = connectLoopback(server.port, from);
      ASSERT_GE(fd, 0);
      sendAll(fd, "GET /members/orvane/ZTarcade7.php HTTP/1.0\r\nHost: x\r\n\r\n");
      EXPECT_EQ(parseReply(readAll(fd, 10s)).status, 200) << from;
      close(fd);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  // Far from the 10 s time-out that would let them in otherwise.
  EXPECT_LT(*std::max_element(ms.begin(), ms.end()), 5000.0);
  for (int fd : slow) close(fd);
}

// The time-out covers the whole head, not the gap between two bytes.
TEST_F(ScoreServer, ATricklingHeadIsCutOffAtTheDeadline) {
  server.stop();
  startServer({"--rate-limit", "0", "--timeout", "1"});
  int fd = connectLoopback(server.port);
  const std::string line = "GET /members/orvane/ZTarcade7.php HTTP/1.0\r\nX: ";
  auto t0 = Clock::now();
  bool closed = false;
  for (std::size_t i = 0; i < 100 && !closed; ++i) {
    sendAll(fd, std::string(1, i < line.size() ? line[i] : 'a'));
    closed = closedByServer(fd, 100ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(Clock::now() - t0, 5s);
  close(fd);
}

// Soft and hard open-file limits of a process.
std::pair<long, long> openFileLimits(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  const std::string name = "Max open files";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0) {
      std::istringstream values(line.substr(name.size()));
      long soft = 0, hard = 0;
      values >> soft >> hard;
      return {soft, hard};
    }
  return {};
}

TEST_F(ScoreServer, RaisesItsFileLimitAndKeepsTheCapBelowIt) {
  server.stop();
  server.fileLimit = {{256, 1024}};
  startServer({"--rate-limit", "0"});
  EXPECT_EQ(openFileLimits(server.pid), std::make_pair(1024L, 1024L));

  // A hard limit below the connection cap: more connections arrive than it
  // allows files. Accepting must neither spin nor keep players out.
  server.stop();
  server.fileLimit = {{96, 96}};
  startServer({"--rate-limit", "0", "--max-connections", "1024", "--per-ip-connections", "0"});
  const std::string note = server.stderrText(), lowered = "--max-connections lowered from 1024 to ";
  ASSERT_NE(note.rfind(lowered), std::string::npos) << note;
  const auto cap = std::stoul(note.substr(note.rfind(lowered) + lowered.size()));  // this start's
  // Each sends a byte, so that it reaches accept() at once: a silent one is
  // held back by the kernel for a second or so.
  std::vector<int> held;
  for (int i = 0; i < 300; ++i) {
    held.push_back(connectLoopback(server.port));
    sendAll(held.back(), "G");
  }
  // All have reached the server once each past the cap has shut another.
  EXPECT_TRUE(eventually([&] { return closedByServer(held) == held.size() - cap; })) << closedByServer(held);
  auto cpuBefore = server.cpuTime();
  auto t0 = Clock::now();
  usleep(1000000);
  auto cpu = server.cpuTime() - cpuBefore;
  auto wall = Clock::now() - t0;
  EXPECT_LT(cpu * 4, wall) << cpu.count() << " ms of CPU in a second with nothing to do";
  auto r = get(server.port, tablePath("ZTarcade7"));
  EXPECT_EQ(r.status, 200);
  for (int fd : held) close(fd);
  EXPECT_EQ(submit("ZTarcade7", "after", "1").status, 200);
}

TEST_F(ScoreServer, IdleConnectionsTimeOut) {
  server.stop();
  startServer({"--rate-limit", "0", "--timeout", "1"});
  int fd = connectLoopback(server.port);
  sendAll(fd, "GET /members/orvane/ZTarcade7.php HTTP/1.0\r\n");  // never finished
  bool closed = false;
  auto t0 = Clock::now();
  readAll(fd, 10s, &closed);
  EXPECT_TRUE(closed);
  EXPECT_LT(Clock::now() - t0, 5s);
  close(fd);
}

// The environment of a process stays readable in /proc/PID/environ after
// unsetenv: the password must be wiped from it.
TEST_F(ScoreServer, PasswordFromTheEnvironmentIsWipedFromIt) {
  std::ifstream in("/proc/" + std::to_string(server.pid) + "/environ", std::ios::binary);
  ASSERT_TRUE(in);
  std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(env.find(kPassword), std::string::npos);
}

TEST(ScoreServerStart, RefusesWithoutPasswordOrWithItOnTheCommandLine) {
  auto dir = makeTempDir("scored-start");
  {
    ServerProcess p;
    EXPECT_FALSE(p.start(dir / "a.db", ""));
    EXPECT_NE(p.stderrText().find("no password"), std::string::npos) << p.stderrText();
  }
  {
    ServerProcess p;
    EXPECT_FALSE(p.start(dir / "a.db", "x", {"--password", "visible"}));
  }
  {
    // A password file wins over the environment; only its first line counts.
    std::ofstream(dir / "pw") << "from-file\nignored\n";
    ServerProcess p;
    ASSERT_TRUE(p.start(dir / "b.db", "from-env", {"--password-file", (dir / "pw").string()}));
    EXPECT_EQ(get(p.port, submitTarget("ZTarcade7", "from-env", "a", "1")).status, 403);
    EXPECT_EQ(get(p.port, submitTarget("ZTarcade7", "from-file", "a", "1")).status, 200);
  }
  std::filesystem::remove_all(dir);
}

std::vector<std::pair<std::string, int>> storedRows(const std::filesystem::path& db, const std::string& table) {
  std::vector<std::pair<std::string, int>> rows;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name, score FROM scores WHERE board=?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      rows.emplace_back(std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)) ?: "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(st, 0))),
                        sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return rows;
}

bool isStored(sqlite3* h, const std::string& name, int score) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT 1 FROM scores WHERE name=?1 AND score=?2", -1, &st, nullptr);
  sqlite3_bind_blob(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, score);
  bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

TEST_F(ScoreServer, EveryAcknowledgedSubmissionSurvivesKill9) {
  std::mutex m;
  std::set<std::pair<std::string, int>> acked;
  std::atomic<bool> run{true};
  std::atomic<int> sent{0}, invisibleAtAck{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // One submitter also looks into the store the moment it is answered:
      // an answer given before the commit shows up there as a missing row.
      sqlite3* reader = nullptr;
      if (t == 0) sqlite3_open_v2((dir / "scores.db").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
      for (int i = 0; run; ++i) {
        std::string name = std::string("k") + std::to_string(t) + "n" + std::to_string(i);
        ++sent;
        if (submit("ZTarcade7", name, std::to_string(i)).status == 200) {
          if (reader && run && !isStored(reader, name, i)) ++invisibleAtAck;
          std::lock_guard lock(m);
          acked.emplace(name, i);
        }
      }
      sqlite3_close(reader);
    });
  std::this_thread::sleep_for(1500ms);
  server.kill9();
  run = false;
  for (auto& th : threads) th.join();
  ASSERT_GT(acked.size(), 50u) << "too few submissions were answered to judge";
  EXPECT_EQ(invisibleAtAck.load(), 0) << "answered before the commit";

  auto stored = storedRows(dir / "scores.db", "ZTarcade7");
  std::set<std::pair<std::string, int>> have(stored.begin(), stored.end());
  std::size_t lost = 0;
  for (const auto& a : acked) lost += have.count(a) == 0;
  EXPECT_EQ(lost, 0u) << "of " << acked.size() << " acknowledged (" << sent << " sent)";

  // And the restarted server serves them.
  startServer({"--rate-limit", "0"});
  auto body = fetch("ZTarcade7");
  EXPECT_NE(body.find("]<br>"), std::string::npos);
  EXPECT_EQ(submit("ZTarcade7", "after", "1").status, 200);
}

TEST_F(ScoreServer, FullStoreAnswersErrorsNeverFalseSuccess) {
  server.stop();
  startServer({"--rate-limit", "0", "--max-db-bytes", "32768"});
  std::vector<std::pair<std::string, int>> acked, refused;
  for (int i = 0; i < 2000 && refused.size() < 5; ++i) {
    std::string name = std::string("f") + std::to_string(i);
    auto status = submit("ZTextend7", name, std::to_string(i)).status;
    ASSERT_TRUE(status == 200 || status == 503) << status;
    (status == 200 ? acked : refused).emplace_back(name, i);
  }
  ASSERT_EQ(refused.size(), 5u) << "the store never filled up";
  auto stored = storedRows(dir / "scores.db", "ZTextend7");
  std::set<std::pair<std::string, int>> have(stored.begin(), stored.end());
  for (const auto& a : acked) EXPECT_EQ(have.count(a), 1u) << a.first;
  for (const auto& r : refused) EXPECT_EQ(have.count(r), 0u) << r.first;
  EXPECT_EQ(get(server.port, tablePath("ZTextend7")).status, 200);  // reads still work
}

// Checkpoints keep the log near the size of the data it holds, instead of
// letting it grow to megabytes before the first one.
TEST_F(ScoreServer, TheLogStaysNearTheSizeOfTheData) {
  for (int i = 0; i < 400; ++i) ASSERT_EQ(submit("ZTarcade7", "w" + std::to_string(i), std::to_string(i)).status, 200);
  auto wal = std::filesystem::file_size(dir / "scores.db-wal");
  auto db = std::filesystem::file_size(dir / "scores.db");
  EXPECT_LT(wal, 1280u * 1024) << "log " << wal << " bytes, database " << db << "\n" << server.stderrText();
}

// A small disk of its own (a tmpfs, which needs the right to mount one).
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& where, const char* size) : path(where) {
    std::filesystem::create_directories(path);
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, size) == 0;
  }
  ~SmallDisk() {
    if (mounted) umount2(path.c_str(), MNT_DETACH);
  }
  // Fills what is left with a file; returns its path.
  std::filesystem::path fill() const {
    auto filler = path / "filler";
    std::ofstream out(filler, std::ios::binary);
    std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    return filler;
  }
  std::filesystem::path path;
  bool mounted = false;
};

TEST_F(ScoreServer, AFullDiskIsRecoveredFromOnceThereIsRoom) {
  SmallDisk disk(dir / "disk", "size=4m");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
  server.stop();
  ASSERT_TRUE(server.start(disk.path / "scores.db", kPassword, {"--rate-limit", "0", "--access-log", "off"}))
      << server.stderrText();
  // The log alone once filled 4 MB with some 480 scores.
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ(submit("ZTarcade7", "a" + std::to_string(i), std::to_string(i)).status, 200) << i;
  auto filler = disk.fill();
  int refused = 0;
  for (int i = 0; i < 3000 && refused < 3; ++i) refused += submit("ZTarcade7", "full", "1").status == 503;
  ASSERT_EQ(refused, 3) << "the disk never filled";
  std::filesystem::remove(filler);
  EXPECT_EQ(submit("ZTarcade7", "room", "100000").status, 200);
  EXPECT_EQ(fetch("ZTarcade7").rfind("[room][100000]<br>", 0), 0u);
  server.stop();
  ASSERT_TRUE(server.start(disk.path / "scores.db", kPassword, {"--rate-limit", "0", "--access-log", "off"}));
  EXPECT_EQ(submit("ZTarcade7", "restart", "1").status, 200);
  server.stop();
}

TEST_F(ScoreServer, LockedStoreAnswersErrorThenRecovers) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "scores.db").c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto r = submit("ZTarcade7", "locked", "7");
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(headerValue(r, "X-Content-Type-Options"), "nosniff");
  sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  EXPECT_EQ(fetch("ZTarcade7"), "");
  EXPECT_EQ(submit("ZTarcade7", "free", "8").status, 200);
  EXPECT_EQ(fetch("ZTarcade7"), "[free][8]<br>");
}

TEST_F(ScoreServer, ReadOnlyStoreAnswersErrorNeverFalseSuccess) {
  ASSERT_EQ(submit("ZTarcade7", "before", "5").status, 200);
  server.stop();
  std::filesystem::permissions(dir / "scores.db", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  server.honourFilePermissions = true;
  startServer({"--rate-limit", "0"});
  EXPECT_EQ(fetch("ZTarcade7"), "[before][5]<br>");
  EXPECT_EQ(submit("ZTarcade7", "after", "9").status, 503);
  EXPECT_EQ(fetch("ZTarcade7"), "[before][5]<br>");
  auto stored = storedRows(dir / "scores.db", "ZTarcade7");
  EXPECT_EQ(stored.size(), 1u);
}

}  // namespace
