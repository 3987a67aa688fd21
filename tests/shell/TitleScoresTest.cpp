// The title screen against a score server that is slow or does not answer: frames keep coming
// and clicks are answered while a table is on its way, the table appears when it arrives, and
// closing does not wait for the network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "scores/FakeServer.h"
#include "frontend/MenuFixture.h"
#include "scores/ScoreService.h"
#include "shell/TitleScreen.h"

namespace zen {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using Clock = std::chrono::steady_clock;

// A frame that waits for the network takes the whole time-out (5 s) or until the test's server
// answers; half of that is more than any frame takes on a loaded machine.
constexpr auto kFrameBudget = 2500ms;

struct TitleScoresFixture : test::MenuFixture {
  explicit TitleScoresFixture(int port) {
    // The queue file and the server file are looked for beside the settings, in a folder of its own.
    dir = std::filesystem::temp_directory_path() / ("zentara-title-scores-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    setenv("ZENTARA_SCORE_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("ZENTARA_SCORE_PASSWORD", "pw", 1);
    ctx.images[static_cast<int>(Img::Blob)] = gfx().addImage(16, 16, "graphics/blob.bmp");
  }
  ~TitleScoresFixture() {
    unsetenv("ZENTARA_SCORE_SERVER");
    unsetenv("ZENTARA_SCORE_PASSWORD");
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(dir);
  }
  // Runs one frame, which must stay within the budget.
  void timedFrame() {
    auto t0 = Clock::now();
    screens.frame();
    EXPECT_LT(Clock::now() - t0, kFrameBudget) << "frame " << pump.frameNumber();
  }
  void runFrames(int count) {
    for (int n = 0; n < count; ++n) timedFrame();
  }
  // Runs frames until `until` holds, or for at most `deadline` (generous: a loaded machine is slow).
  template <typename Until>
  bool framesUntil(Until until, std::chrono::seconds deadline = 20s) {
    for (auto end = Clock::now() + deadline; !until() && Clock::now() < end;) {
      timedFrame();
      std::this_thread::sleep_for(1ms);  // frames come at 60 a second in the game
    }
    return until();
  }
  void clickItem(const stringMenu& m, const std::string& label) {
    for (const auto& item : m.items)
      if (item->getText() == label) return clickAt(item->getX() + 2, item->getY() + 2);
    ADD_FAILURE() << "no item " << label;
  }
  std::filesystem::path dir, oldDir;
};

std::vector<std::string> heldTable(const TitleScreen& t) { return t.scores().scoreTokenizer->toArray(); }

TEST(TitleScores, FramesAndClicksGoOnWhileTheTableIsOnItsWayThenItAppears) {
  std::atomic<bool> release{false};
  FakeServer server([&](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    while (!release && !stop) std::this_thread::sleep_for(5ms);
    FakeServer::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n[ACE][900]<br>[BOB][800]<br>");
  });
  TitleScoresFixture f(server.port);
  TitleScreen& t = f.show(std::make_unique<TitleScreen>(f.ctx));

  // The server holds its answer: 120 frames run, a click on "Scores" is answered.
  f.runFrames(60);
  f.clickItem(t.menus().menu(MenuId::Main), "Scores");
  f.runFrames(60);
  EXPECT_EQ(t.menus().current(), MenuId::Scores);
  EXPECT_EQ(f.pump.frameNumber(), 120);
  EXPECT_EQ(heldTable(t), std::vector<std::string>{""});  // as before anything arrived

  release = true;
  ASSERT_TRUE(f.framesUntil([&] { return heldTable(t).size() == 3; })) << "the table never arrived";
  EXPECT_EQ(heldTable(t), (std::vector<std::string>{"[ACE][900]", "[BOB][800]", ""}));
  EXPECT_EQ(t.scores().scoreHeading, "Worlds Best Blasters");
}

TEST(TitleScores, AServerThatNeverAnswersHoldsNoFrameAndClosingDoesNotWaitForIt) {
  FakeServer server([](int fd, int, const std::atomic<bool>& stop) {
    FakeServer::readRequest(fd, stop);
    FakeServer::holdUntilStopped(stop);
  });
  TitleScoresFixture f(server.port);
  // The game's own limits: up to 5 s for the fetch.
  TitleScreen& t = f.show(std::make_unique<TitleScreen>(f.ctx));
  f.runFrames(100);
  EXPECT_TRUE(scoresBusy(t.scores()));
  // Closing the window empties the screen stack; the title screen ends its requests.
  f.input.requestClose();
  auto t0 = Clock::now();
  EXPECT_FALSE(f.screens.frame());
  // Waiting for the requests would take what is left of the fetch's 5 s.
  EXPECT_LT(Clock::now() - t0, kFrameBudget);
  EXPECT_EQ(f.saves, 1);
}

TEST(TitleScores, AnUnreachableServerLeavesTheEmptyTable) {
  testing::RefusedPort refused;
  TitleScoresFixture f(refused.port);
  TitleScreen& t = f.show(std::make_unique<TitleScreen>(f.ctx));
  EXPECT_TRUE(f.framesUntil([&] { return !scoresBusy(t.scores()); }));
  f.screens.frame();
  EXPECT_EQ(heldTable(t), std::vector<std::string>{""});
  EXPECT_EQ(t.scores().scoreHeading, "Worlds Best Blasters");
}

}  // namespace
}  // namespace zen
