// Submissions and table requests off the frame thread: what counts as delivered, what waits in
// the queue and goes again, and how quickly everything ends when the program closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "FakeServer.h"
#include "scores/NameEntry.h"
#include "scores/ScoreService.h"

namespace zen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FakeServer;
using Clock = std::chrono::steady_clock;

void pointAt(OnlineScores& s, int port) {
  s.config.scoreServerHost = "127.0.0.1:" + std::to_string(port);
  s.config.endpoint = *net::parseEndpoint(s.config.scoreServerHost);
  s.config.scoreServerPassword = "pw";
  s.limits.connectTimeout = 300ms;
  s.limits.totalTimeout = 600ms;
}

// Waits for the background requests to finish, then takes their results in.
void settle(OnlineScores& s) {
  for (auto until = Clock::now() + 10s; scoresBusy(s) && Clock::now() < until;) std::this_thread::sleep_for(2ms);
  ASSERT_FALSE(scoresBusy(s));
  pollScores(s);
}

// Answers the table fetch with a table and each submission with `status`; records the names of
// the submissions in the order they came.
struct RecordingServer {
  explicit RecordingServer(int status)
      : server([this, status](int fd, int, const std::atomic<bool>& stop) {
          auto request = FakeServer::readRequest(fd, stop);
          auto at = request.find("&name=");
          if (at == std::string::npos) {
            FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n[T][1]<br>");
            return;
          }
          {
            std::lock_guard lock(m);
            names.push_back(request.substr(at + 6, request.find("&score=") - at - 6));
          }
          FakeServer::sendAll(fd, "HTTP/1.0 " + std::to_string(status) + " X\r\n\r\n");
        }) {}
  std::vector<std::string> received() {
    std::lock_guard lock(m);
    return names;
  }
  std::mutex m;
  std::vector<std::string> names;
  FakeServer server;
};

FakeServer::Behaviour afterTheRequest(std::function<void(int fd, const std::atomic<bool>& stop)> then) {
  return [then](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    then(fd, stop);
  };
}

TEST(Delivery, OnlyWhatCertainlyWasNotStoredIsToBeSentAgain) {
  auto answering = [](std::string reply) {
    return afterTheRequest([reply](int fd, const std::atomic<bool>&) { FakeServer::sendAll(fd, reply); });
  };
  struct Case {
    const char* what;
    FakeServer::Behaviour server;  // null: nothing listens
    Delivery want;
  };
  const Case cases[] = {
      {"refused", nullptr, Delivery::NotSent},
      {"429", answering("HTTP/1.1 429 Too Many Requests\r\n\r\n"), Delivery::ServerBusy},
      {"503", answering("HTTP/1.0 503 Service Unavailable\r\n\r\nbusy"), Delivery::ServerBusy},
      {"200", answering("HTTP/1.0 200 OK\r\n\r\n"), Delivery::Answered},
      {"403", answering("HTTP/1.0 403 Forbidden\r\n\r\n"), Delivery::Answered},
      {"closes unanswered", answering(""), Delivery::NoAnswer},
      {"garbage", answering("\x01\x02nonsense"), Delivery::NoAnswer},
      {"silent", afterTheRequest([](int, const std::atomic<bool>& stop) { FakeServer::holdUntilStopped(stop); }),
       Delivery::NoAnswer},
  };
  for (const auto& c : cases) {
    std::unique_ptr<FakeServer> server;
    if (c.server) server = std::make_unique<FakeServer>(c.server);
    OnlineScores s;
    pointAt(s, server ? server->port : testing::refusedPort());
    EXPECT_EQ(submitScore(s, "ZTarcade7", "n", 1), c.want) << c.what;
    EXPECT_EQ(mustSendAgain(c.want), c.want == Delivery::NotSent || c.want == Delivery::ServerBusy);
  }
  EXPECT_EQ(replyStatus("HTTP/1.0 429 X"), 429);
  EXPECT_EQ(replyStatus("HTTP/1.0 42"), 0);
  EXPECT_EQ(replyStatus("XTTP/1.0 200 OK"), 0);
}

class ScoreServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zentara-service-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    path = (dir / "Data" / "ScoreQueue.txt").string();
    scores.queue = ScoreQueue(path);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> waitingNames() const {
    std::vector<std::string> names;
    const ScoreQueue onDisk(path);
    for (const auto& s : onDisk.waiting()) names.push_back(s.name);
    return names;
  }
  fs::path dir;
  std::string path;
  OnlineScores scores;
};

TEST_F(ScoreServiceTest, UnsentScoresWaitThenGoOnceOldestFirstWhenTheServerIsBack) {
  pointAt(scores, testing::refusedPort());
  postSubmission(scores, {"ZTarcade7", "first", 10});
  postSubmission(scores, {"ZTextend7", "second", 20});
  settle(scores);
  EXPECT_EQ(waitingNames(), (std::vector<std::string>{"first", "second"}));

  RecordingServer back(200);
  pointAt(scores, back.server.port);
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  settle(scores);
  EXPECT_EQ(back.received(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(scores.queue.empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(scores.scoreTokenizer->toArray(), (std::vector<std::string>{"[T][1]", ""}));

  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  settle(scores);
  EXPECT_EQ(back.received().size(), 2u);  // nothing twice
}

TEST_F(ScoreServiceTest, AFewAtATimeAndABusyServerStopsTheBatch) {
  for (int i = 1; i <= 5; ++i) scores.queue.addNewest({"ZTarcade7", "p" + std::to_string(i), i});

  RecordingServer busy(503);
  pointAt(scores, busy.server.port);
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  settle(scores);
  EXPECT_EQ(busy.received(), std::vector<std::string>{"p1"});  // the rest of the batch not tried
  EXPECT_EQ(waitingNames(), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));

  RecordingServer fine(200);
  pointAt(scores, fine.server.port);
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  settle(scores);
  EXPECT_EQ(fine.received(), (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_EQ(waitingNames(), (std::vector<std::string>{"p4", "p5"}));
}

TEST_F(ScoreServiceTest, ASubmissionTheServerMayHaveStoredIsNotRepeated) {
  FakeServer silent(afterTheRequest([](int, const std::atomic<bool>& stop) { FakeServer::holdUntilStopped(stop); }));
  pointAt(scores, silent.port);
  postSubmission(scores, {"ZTarcade7", "maybe", 1});
  settle(scores);
  EXPECT_TRUE(scores.queue.empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ScoreServiceTest, ClosingEndsTheRequestsAtOnceAndKeepsWhatWasNotSent) {
  FakeServer silent(afterTheRequest([](int, const std::atomic<bool>& stop) { FakeServer::holdUntilStopped(stop); }));
  pointAt(scores, silent.port);
  scores.limits = net::Limits{};  // the game's own: 5 s for an exchange
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  postSubmission(scores, {"ZTarcade7", "behind", 7});  // waits behind the fetch
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(scoresBusy(scores));
  auto t0 = Clock::now();
  finishScores(scores);
  EXPECT_LT(Clock::now() - t0, 500ms);
  EXPECT_EQ(waitingNames(), std::vector<std::string>{"behind"});
  EXPECT_LE(silent.accepted(), 1);  // the fetch's connection at most: the submission never went out
}

TEST_F(ScoreServiceTest, NothingConfiguredSendsAndQueuesNothing) {
  postSubmission(scores, {"ZTarcade7", "x", 1});
  requestScoreTable(scores, "ZTextend7", "Worlds Best Survivors");
  EXPECT_FALSE(scoresBusy(scores));
  EXPECT_EQ(scores.scoreTokenizer->toArray(), std::vector<std::string>{""});
  EXPECT_EQ(scores.scoreHeading, "Worlds Best Survivors");
  EXPECT_TRUE(scores.queue.empty());
}

}  // namespace
}  // namespace zen
