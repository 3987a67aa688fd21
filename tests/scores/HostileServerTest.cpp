// The client against servers that refuse, stall, flood or hang up: every call returns within its
// time limit, and a fetch leaves the one empty entry of an unreachable server.
#include <gtest/gtest.h>

#include "FakeServer.h"
#include "scores/ScoreService.h"
#include "scores/ScoreTable.h"

namespace zen {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using Clock = std::chrono::steady_clock;

// The game's own limits unless a test needs others: 2 s to connect, 5 s for the exchange.
OnlineScores scoresAt(int port, std::chrono::milliseconds connect = 2000ms, std::chrono::milliseconds total = 5000ms) {
  OnlineScores s;
  s.config.scoreServerHost = "127.0.0.1:" + std::to_string(port);
  s.config.endpoint = *net::parseEndpoint(s.config.scoreServerHost);
  s.config.scoreServerPassword = "pw";
  s.limits.connectTimeout = connect;
  s.limits.totalTimeout = total;
  return s;
}

// Fetches and returns the held pieces and how long the fetch took.
std::pair<std::vector<std::string>, Clock::duration> timedFetch(OnlineScores& s) {
  s.scoreTokenizer->setSource("stale<br>entries");
  s.scoreTokenizer->tokenize("<br>");
  auto t0 = Clock::now();
  fetchScoreTable(s, scoreTablePath("ZTarcade7"));
  return {s.scoreTokenizer->toArray(), Clock::now() - t0};
}

const std::vector<std::string> kEmptyTable{""};
// "At once": half the 5 s a wait for the time limit would take, room enough for a loaded machine.
constexpr auto kPrompt = 2500ms;

FakeServer::Behaviour answering(std::string reply) {
  return [reply](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::sendAll(fd, reply);
  };
}

TEST(HostileServer, NothingConfiguredDoesNothing) {
  OnlineScores s;
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, 50ms);
  submitScore(s, "ZTarcade7", "x", 1);  // silently nothing
}

TEST(HostileServer, ConnectionRefused) {
  testing::RefusedPort refused;
  auto s = scoresAt(refused.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, kPrompt);
  auto t0 = Clock::now();
  submitScore(s, "ZTarcade7", "x", 1);
  EXPECT_LT(Clock::now() - t0, kPrompt);
}

TEST(HostileServer, UnknownHostName) {
  OnlineScores s = scoresAt(80, 300ms);
  s.config.scoreServerHost = "no-such-host.invalid";
  s.config.endpoint = *net::parseEndpoint(s.config.scoreServerHost);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, 300ms + kPrompt);  // the lookup is bounded by the connect time-out
}

TEST(HostileServer, AcceptsAndNeverAnswersWithinTheDefaultLimit) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::holdUntilStopped(stop);
  });
  OnlineScores s = scoresAt(server.port);
  s.limits = net::Limits{};  // the game's own: 2 s to connect, 5 s in all
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_GE(took, 4900ms);
  EXPECT_LT(took, 5000ms + kPrompt);
}

TEST(HostileServer, SubmissionAgainstASilentServerIsBounded) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::holdUntilStopped(stop);
  });
  auto s = scoresAt(server.port, 2000ms, 3000ms);
  auto t0 = Clock::now();
  submitScore(s, "ZTextend7", "x", 1);
  auto took = Clock::now() - t0;
  EXPECT_LT(took, 5000ms);  // the whole submission shares one 3 s limit; a limit each would take 6 s
  EXPECT_EQ(server.accepted(), 2);
}

TEST(HostileServer, TenMegabyteReplyIsCutAtTheCap) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    std::string chunk;
    for (int i = 0; i < 1000; ++i) chunk += "[FLOOD][1]<br>";
    chunk += "\n";
    FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
    for (size_t sent = 0; sent < 10u * 1024 * 1024 && !stop; sent += chunk.size())
      if (!FakeServer::sendAll(fd, chunk)) break;
  });
  auto s = scoresAt(server.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, kPrompt);  // stops reading at the cap
}

TEST(HostileServer, AReplyBeyondAFewKilobytesIsNoTable) {
  // Thirty rows of 34 KB, within the megabyte a reply once could take, cost a frame 12 ms.
  std::string wide;
  for (int i = 0; i < kScoreRows; ++i) wide += "[" + std::string(34 * 1024, 'W') + "][1]<br>";
  std::string longest;  // the longest a real table gets, behind a proxy's headers
  for (int i = 0; i < kScoreRows; ++i) longest += "[" + std::string(10, '\xff') + "][-2147483648]<br>";
  const std::string head =
      "HTTP/1.1 200 OK\r\nServer: nginx/1.22.1\r\nDate: Thu, 01 Jan 2026 00:00:00 GMT\r\n"
      "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\nCache-Control: public, max-age=5\r\n"
      "ETag: \"0123456789abcdef\"\r\nX-Cache-Status: HIT\r\nX-Content-Type-Options: nosniff\r\n\r\n";
  struct Case {
    const char* what;
    std::string body;
    bool shown;
  };
  const Case cases[] = {
      {"30 rows of 34 KB", wide, false},
      {"9 KB of rows", std::string(9 * 1024 - 4, 'x') + "<br>", false},
      {"the longest real table", longest, true},
  };
  for (const auto& c : cases) {
    FakeServer server(answering(head + c.body));
    auto s = scoresAt(server.port);
    auto [pieces, took] = timedFetch(s);
    if (c.shown) {
      EXPECT_EQ(pieces.size(), kScoreRows + 1u) << c.what;
    } else {
      EXPECT_EQ(pieces, kEmptyTable) << c.what;
    }
    EXPECT_LT(took, kPrompt) << c.what;
  }
}

// Only a 200's body is a table. Anything else leaves the table as when the server cannot be
// reached, and says nothing about the table it may name.
TEST(HostileServer, OnlyA200sBodyIsATable) {
  struct Case {
    const char* what;
    std::string reply;
    std::vector<std::string> held;
  };
  const Case cases[] = {
      {"200", "HTTP/1.0 200 OK\r\n\r\n[A][1]<br>", {"[A][1]", ""}},
      {"302", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n\r\nmoved 302", kEmptyTable},
      {"nginx without its server", testing::proxyErrorPage(502, "Bad Gateway"), kEmptyTable},
      {"nginx timed out", testing::proxyErrorPage(504, "Gateway Time-out"), kEmptyTable},
      {"404", testing::proxyErrorPage(404, "Not Found"), kEmptyTable},
      {"503", "HTTP/1.0 503 Service Unavailable\r\n\r\n[A][1]<br>", kEmptyTable},
      {"204", "HTTP/1.0 204 No Content\r\n\r\n[A][1]<br>", kEmptyTable},
      {"no status line", "[A][1]<br>", kEmptyTable},
  };
  for (const auto& c : cases) {
    FakeServer server(answering(c.reply));
    auto s = scoresAt(server.port);
    EXPECT_EQ(timedFetch(s).first, c.held) << c.what;
  }
}

TEST(HostileServer, ClosesInTheMiddleOfTheHeaders) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Ty");
  });
  auto s = scoresAt(server.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, kPrompt);
}

TEST(HostileServer, ClosesInTheMiddleOfTheBody) {
  // Any reply is taken as it comes: the cut-off entry shows as text, nothing worse.
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n[A][10]<br>[B][");
  });
  auto s = scoresAt(server.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, (std::vector<std::string>{"[A][10]", "[B]["}));
  EXPECT_LT(took, kPrompt);
}

TEST(HostileServer, ResetsTheConnection) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n[A][1]<br>");
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);  // close sends a reset
  });
  auto s = scoresAt(server.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_LT(took, kPrompt);
  // Either the reset arrived before the data was read (nothing shown) or after (the line shown).
  EXPECT_TRUE(pieces == kEmptyTable || pieces == (std::vector<std::string>{"[A][1]", ""}));
}

TEST(HostileServer, DripFeedStopsAtTheDeadline) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
    while (!stop && FakeServer::sendAll(fd, "[S][1]<br>")) std::this_thread::sleep_for(20ms);
  });
  auto s = scoresAt(server.port, 2000ms, 1000ms);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_GE(took, 950ms);
  EXPECT_LT(took, 1000ms + kPrompt);
}

TEST(HostileServer, BinaryJunkIsSplitHarmlessly) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 37) & 0xFF));
  FakeServer server([&](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::sendAll(fd, junk);
  });
  auto s = scoresAt(server.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_FALSE(pieces.empty());
  EXPECT_LT(took, kPrompt);
  for (const auto& p : pieces) cutScoreEntry(p);  // any text can be cut into columns
}

}  // namespace
}  // namespace zen
