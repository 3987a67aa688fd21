// Submissions and table requests off the frame thread: what counts as delivered, what waits in
// the queue and goes again, and how quickly everything ends when the program closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "FakeServer.h"
#include "scores/ScoreService.h"

namespace zen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FakeServer;
using Clock = std::chrono::steady_clock;

// The game's own limits (5 s for an exchange): an answer that comes late on a loaded machine is
// still an answer, never a score dropped as "may have been stored".
void pointAt(OnlineScores& s, int port) {
  s.config.scoreServerHost = "127.0.0.1:" + std::to_string(port);
  s.config.endpoint = *net::parseEndpoint(s.config.scoreServerHost);
  s.config.scoreServerPassword = "pw";
  s.limits = net::Limits{};
}

// For a server that never answers: how long the silence must last before it counts as no
// answer. Its length only sets how long the test waits.
void giveUpSooner(OnlineScores& s) { s.limits.totalTimeout = 2s; }

template <typename Condition>
bool pollUntil(Condition done, std::chrono::seconds deadline = 20s) {
  for (auto until = Clock::now() + deadline; !done() && Clock::now() < until;) std::this_thread::sleep_for(2ms);
  return done();
}

// Waits for the background requests to finish, then takes their results in.
void settle(OnlineScores& s) {
  ASSERT_TRUE(pollUntil([&] { return !scoresBusy(s); }));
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
      {"429", answering("HTTP/1.1 429 Too Many Requests\r\n\r\n"), Delivery::NotStored},
      {"503", answering("HTTP/1.0 503 Service Unavailable\r\n\r\nbusy"), Delivery::NotStored},
      {"408", answering("HTTP/1.1 408 Request Timeout\r\n\r\n"), Delivery::NotStored},
      {"nginx without its server", answering(testing::proxyErrorPage(502, "Bad Gateway")), Delivery::NotStored},
      {"200", answering("HTTP/1.0 200 OK\r\n\r\n"), Delivery::Answered},
      {"403", answering("HTTP/1.0 403 Forbidden\r\n\r\n"), Delivery::Answered},
      {"404", answering(testing::proxyErrorPage(404, "Not Found")), Delivery::Answered},
      {"302", answering("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n\r\nmoved"), Delivery::Answered},
      // The proxy gave up waiting: the server may have stored it meanwhile.
      {"nginx timed out", answering(testing::proxyErrorPage(504, "Gateway Time-out")), Delivery::NoAnswer},
      {"500", answering(testing::proxyErrorPage(500, "Internal Server Error")), Delivery::NoAnswer},
      {"closes unanswered", answering(""), Delivery::NoAnswer},
      {"garbage", answering("\x01\x02nonsense"), Delivery::NoAnswer},
      {"silent", afterTheRequest([](int, const std::atomic<bool>& stop) { FakeServer::holdUntilStopped(stop); }),
       Delivery::NoAnswer},
  };
  for (const auto& c : cases) {
    std::unique_ptr<FakeServer> server;
    testing::RefusedPort refused;
    if (c.server) server = std::make_unique<FakeServer>(c.server);
    OnlineScores s;
    pointAt(s, server ? server->port : refused.port);
    if (c.want == Delivery::NoAnswer) giveUpSooner(s);
    EXPECT_EQ(submitScore(s, "ZTarcade7", "n", 1), c.want) << c.what;
  }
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
  testing::RefusedPort down;
  pointAt(scores, down.port);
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
  giveUpSooner(scores);
  postSubmission(scores, {"ZTarcade7", "maybe", 1});
  settle(scores);
  EXPECT_TRUE(scores.queue.empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ScoreServiceTest, ClosingEndsTheRequestsAtOnceAndKeepsWhatWasNotSent) {
  FakeServer silent(afterTheRequest([](int, const std::atomic<bool>& stop) { FakeServer::holdUntilStopped(stop); }));
  pointAt(scores, silent.port);  // the game's own limits: 5 s for the fetch
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  postSubmission(scores, {"ZTarcade7", "behind", 7});  // waits behind the fetch
  ASSERT_TRUE(pollUntil([&] { return silent.accepted() == 1; }));
  EXPECT_TRUE(scoresBusy(scores));
  auto t0 = Clock::now();
  finishScores(scores);
  // Waiting for the fetch would take the rest of its 5 s.
  EXPECT_LT(Clock::now() - t0, 2500ms);
  EXPECT_EQ(waitingNames(), std::vector<std::string>{"behind"});
  EXPECT_LE(silent.accepted(), 1);  // the fetch's connection at most: the submission never went out
}

// A queue file that cannot be rewritten (a read-only folder; a full disk once a partly delivered
// queue must be shortened) still lists what it lists at the next start: none of that is sent.
TEST_F(ScoreServiceTest, AQueueFileThatCannotBeRewrittenSendsNothingTwice) {
  ScoreQueue(path).addNewest({"ZTarcade7", "waiting", 5});  // left by an earlier run
  bool writable = false;
  const SaveScoreQueue save = [&](const std::string& p, const std::deque<Submission>& w) {
    return writable && saveScoreQueueFile(p, w);
  };
  RecordingServer server(200);
  auto start = [&] {
    OnlineScores run;
    run.queue = ScoreQueue(path, save);
    pointAt(run, server.server.port);
    ::testing::internal::CaptureStderr();
    requestScoreTable(run, "ZTarcade7", "Worlds Best Blasters");
    settle(run);
    return ::testing::internal::GetCapturedStderr();
  };
  for (int i = 0; i < 3; ++i) EXPECT_NE(start().find("cannot rewrite"), std::string::npos);
  EXPECT_TRUE(server.received().empty());
  EXPECT_EQ(waitingNames(), std::vector<std::string>{"waiting"});

  writable = true;  // then it goes, once
  start();
  start();
  EXPECT_EQ(server.received(), std::vector<std::string>{"waiting"});
  EXPECT_FALSE(fs::exists(path));
}

// A new score that could not be sent and cannot be written down is listed nowhere: it may still
// go during this run, once, and stderr says it is lost if the program ends first.
TEST_F(ScoreServiceTest, ANewScoreTheFileCannotTakeGoesOnceWhileTheProgramRuns) {
  ScoreQueue(path).addNewest({"ZTarcade7", "listed", 5});
  scores.queue = ScoreQueue(path, [](const std::string&, const std::deque<Submission>&) { return false; });
  {
    testing::RefusedPort down;
    pointAt(scores, down.port);
    ::testing::internal::CaptureStderr();
    postSubmission(scores, {"ZTextend7", "new", 7});
    settle(scores);
    const auto said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write " + path), std::string::npos) << said;
    EXPECT_NE(said.find("until the program ends"), std::string::npos) << said;
  }
  RecordingServer back(200);
  pointAt(scores, back.server.port);
  ::testing::internal::CaptureStderr();
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  settle(scores);
  requestScoreTable(scores, "ZTarcade7", "Worlds Best Blasters");
  settle(scores);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(back.received(), std::vector<std::string>{"new"});
  EXPECT_EQ(waitingNames(), std::vector<std::string>{"listed"});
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
