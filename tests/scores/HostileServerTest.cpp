// The client against servers that refuse, stall, flood or hang up: every call returns within its
// time limit, and a fetch leaves the one empty entry of an unreachable server.
#include <gtest/gtest.h>

#include "FakeServer.h"
#include "scores/NameEntry.h"
#include "scores/ScoreTable.h"

namespace zen {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using Clock = std::chrono::steady_clock;

OnlineScores scoresAt(int port, std::chrono::milliseconds connect = 300ms, std::chrono::milliseconds total = 800ms) {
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
// "At once": far below any time limit, with room for a loaded test machine.
constexpr auto kPrompt = 1000ms;

TEST(HostileServer, NothingConfiguredDoesNothing) {
  OnlineScores s;
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, 50ms);
  submitScore(s, "ZTarcade7", "x", 1);  // silently nothing
}

TEST(HostileServer, ConnectionRefused) {
  auto s = scoresAt(testing::refusedPort());
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, kPrompt);
  auto t0 = Clock::now();
  submitScore(s, "ZTarcade7", "x", 1);
  EXPECT_LT(Clock::now() - t0, kPrompt);
}

TEST(HostileServer, UnknownHostName) {
  OnlineScores s = scoresAt(80);
  s.config.scoreServerHost = "no-such-host.invalid";
  s.config.endpoint = *net::parseEndpoint(s.config.scoreServerHost);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, 2000ms);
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
  EXPECT_LT(took, 6000ms);
}

TEST(HostileServer, SubmissionAgainstASilentServerIsBounded) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::holdUntilStopped(stop);
  });
  auto s = scoresAt(server.port);
  auto t0 = Clock::now();
  submitScore(s, "ZTextend7", "x", 1);
  auto took = Clock::now() - t0;
  EXPECT_LT(took, 1500ms);  // the whole submission shares one 800 ms limit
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
  auto s = scoresAt(server.port, 500ms, 3000ms);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_LT(took, 2000ms);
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
  auto s = scoresAt(server.port);
  auto [pieces, took] = timedFetch(s);
  EXPECT_EQ(pieces, kEmptyTable);
  EXPECT_GE(took, 750ms);
  EXPECT_LT(took, 1500ms);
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
