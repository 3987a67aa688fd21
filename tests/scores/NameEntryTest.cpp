// The name-entry screen driven by an input script on the headless back end, submitting to a
// fake server that records what it is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "FakeServer.h"
#include "backdrop/RadialStream.h"
#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "platform/headless/HeadlessBackend.h"
#include "scores/NameEntry.h"

namespace zen {
namespace {

// The headless back end only wants some bytes to call a font.
const std::vector<uint8_t> kFakeFont{1};

using testing::FakeServer;

// The name-entry screen, from the game over to Return, on a screen stack of its own.
void enterName(GameContext& ctx, OnlineScores& scores, RadialStream* stream, const std::string& table, int score) {
  ScreenStack screens(ctx, nullptr);
  screens.push(std::make_unique<NameEntryScreen>(ctx, scores, stream, table, score));
  screens.run();
}

class NameEntryTest : public ::testing::Test {
 protected:
  NameEntryTest()
      : server([this](int fd, int index, const std::atomic<bool>& stop) {
          auto request = FakeServer::readRequest(fd, stop);
          {
            std::lock_guard lock(m);
            requests[index] = request;
          }
          FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n[x][1]<br>");
        }) {}

  void SetUp() override {
    backend.graphics().openDisplay(1024, 768, 0);
    ctx.computeScale();
    ctx.computeProjection();
    ctx.fontSmall = backend.graphics().loadFont(kFakeFont, 12);
    ctx.gfx.setFont(ctx.fontSmall);
    stream.restart(ctx);
    scores.config.scoreServerHost = "127.0.0.1:" + std::to_string(server.port);
    scores.config.endpoint = *net::parseEndpoint(scores.config.scoreServerHost);
    scores.config.scoreServerPassword = "pw&1";
  }

  // Runs the screen with the given input script; returns the name that reached the server.
  std::string run(const std::string& script, const std::string& table = "ZTarcade7", int score = 1234) {
    auto path = std::filesystem::temp_directory_path() / ("zentara-nameentry-" + std::to_string(::getpid()));
    std::ofstream(path) << script;
    AutomationOptions options;
    options.inputScriptPath = path.string();
    options.tracePath = tracePath;
    std::string error;
    EXPECT_TRUE(pump.configure(options, &error)) << error;
    enterName(ctx, scores, &stream, table, score);
    std::filesystem::remove(path);
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard lock(m);
        if (requests.size() >= 2) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(m);
    if (requests.size() != 2) return "<" + std::to_string(requests.size()) + " requests>";
    return requests[1];
  }

  static std::string nameIn(const std::string& request) {
    auto from = request.find("&name=");
    auto to = request.find("&score=");
    return from == std::string::npos || to == std::string::npos ? "?" : request.substr(from + 6, to - from - 6);
  }

  std::string tracePath;  // --trace of the run, when set
  HeadlessBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
  RadialStream stream;
  OnlineScores scores;
  std::mutex m;
  std::map<int, std::string> requests;
  FakeServer server;
};

TEST_F(NameEntryTest, TypedNameIsSubmittedAfterTheArcadeFetch) {
  auto request = run("2 type A\n5 type c\n8 type e\n11 type &\n14 type =\n17 key 13\n", "ZTextend7", -7);
  EXPECT_EQ(request,
            "GET /members/orvane/ZTextend7.php?password=pw%261&name=Ace%26%3D&score=-7 HTTP/1.0\r\n"
            "Host: " +
                scores.config.scoreServerHost + "\r\n\r\n");
  std::lock_guard lock(m);
  EXPECT_EQ(requests[0],
            "GET /members/orvane/ZTarcade7.php HTTP/1.0\r\nHost: " + scores.config.scoreServerHost + "\r\n\r\n");
}

TEST_F(NameEntryTest, TenCharactersThenBackspaceMakesRoom) {
  std::string script;
  int frame = 2;
  for (char c : std::string("ABCDEFGHIJK")) script += std::to_string(frame += 3) + " type " + c + "\n";
  script += std::to_string(frame += 3) + " key 8\n";
  script += std::to_string(frame += 3) + " type Z\n";
  script += std::to_string(frame += 3) + " key 13\n";
  EXPECT_EQ(nameIn(run(script)), "ABCDEFGHIZ");
}

TEST_F(NameEntryTest, BackspaceOnEmptyAndCharacterInTheSameFrameAsBackspace) {
  // Backspace on nothing changes nothing; the Q typed with the second Backspace is lost.
  EXPECT_EQ(nameIn(run("2 key 8\n5 type X\n8 type Y\n11 key 8\n11 type Q\n14 type W\n17 key 13\n")), "XW");
}

TEST_F(NameEntryTest, TypedControlBytesNeverEnterTheName) {
  // What a held Backspace or Return queues as typed characters, and other control bytes, are
  // passed over; the letters around them still arrive.
  EXPECT_EQ(nameIn(run("2 type A\n5 type \b\b\r\x1b\x7f\x85\x01\n30 type B\n33 key 13\n")), "AB");
}

TEST_F(NameEntryTest, TraceNamesTheScreenAndTheNameSoFar) {
  tracePath =
      (std::filesystem::temp_directory_path() / ("zentara-nameentry-trace-" + std::to_string(::getpid()))).string();
  ctx.trace().sticky().set("screen", "game");  // as the game over before it leaves it
  run("2 type Z\n5 key 13\n");
  pump.finish();
  std::ifstream in(tracePath);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_NE(line.find("\"screen\":\"name-entry\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"nameEntry\":"), std::string::npos) << line;
  }
  EXPECT_GE(lines, 5);
  std::filesystem::remove(tracePath);
}

TEST_F(NameEntryTest, ReturnAtOnceSubmitsAnEmptyName) {
  EXPECT_EQ(nameIn(run("1 key 13\n")), "");
  // The last frame shows the three lines and the (empty) name, centred by the width of "A".
  const auto& frame = backend.headlessGraphics().lastFrame();
  std::map<std::string, float> x;
  for (const auto& r : frame)
    if (r.kind == DrawRecord::Kind::Text) x[r.text] = r.x;
  ASSERT_TRUE(x.count("Nice One,"));
  int w = ctx.gfx.textWidth("A");
  EXPECT_FLOAT_EQ(x["Nice One,"], static_cast<float>(512 - (9 * w) / 2) - 50 * ctx.scaleX);
  EXPECT_TRUE(x.count("Enter Your Name"));
  EXPECT_TRUE(x.count("Press Return To Confirm"));
}

TEST(NameEntryOffline, RunsAndReturnsWithoutAServer) {
  HeadlessBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
  backend.graphics().openDisplay(640, 480, 0);
  ctx.computeScale();
  OnlineScores scores;  // nothing configured
  auto path = std::filesystem::temp_directory_path() / ("zentara-nameentry-off-" + std::to_string(::getpid()));
  std::ofstream(path) << "3 type Z\n6 key 13\n";
  AutomationOptions options;
  options.inputScriptPath = path.string();
  ASSERT_TRUE(pump.configure(options, nullptr));
  enterName(ctx, scores, nullptr, "ZTarcade7", 5);
  EXPECT_EQ(pump.frameNumber(), 7);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zen
