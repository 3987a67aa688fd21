// The frame loop of screens on a stack, with scripted screens on the headless back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen {
namespace {

// Plays back a list of answers for step() and afterFrame(), writing what it was asked into a log.
class ScriptedScreen : public Screen {
 public:
  using Make = std::function<Next()>;
  // The log is held by reference and is written by the destructor too, so it must outlive every
  // screen the stack may still own.
  ScriptedScreen(std::string name, std::vector<std::string>& log, std::vector<Make> steps,
                 std::vector<Make> afters = {})
      : name_(std::move(name)), log_(log), steps_(std::move(steps)), afters_(std::move(afters)) {}
  // Logging destruction lets the tests see when, and in what order, the stack drops a screen.
  ~ScriptedScreen() override { log_.push_back(name_ + " gone"); }

  // Records the pump's current frame number, then returns the next scripted answer; once the step
  // script is used up the screen leaves.
  Next step(GameContext& ctx) override {
    log_.push_back(name_ + " step@" + std::to_string(ctx.pump.frameNumber()));
    return take(steps_);
  }
  // Unlike step(), an empty or exhausted after-frame script means stay, so only step() can end a
  // screen.
  Next afterFrame(GameContext& ctx) override {
    log_.push_back(name_ + " after@" + std::to_string(ctx.pump.frameNumber()));
    return afters_.empty() ? Next::stay() : take(afters_);
  }
  void resume(GameContext&, int result) override { log_.push_back(name_ + " resumed " + std::to_string(result)); }

 private:
  // Answers are consumed front first, and each entry is a factory called at that moment, so an
  // answer that holds a new screen is built only when it is asked for.
  Next take(std::vector<Make>& list) {
    if (list.empty()) return Next::leave();
    Next n = list.front()();
    list.erase(list.begin());
    return n;
  }
  std::string name_;
  std::vector<std::string>& log_;
  std::vector<Make> steps_, afters_;
};

// Has the ScriptedScreen::Make shape, so scripts can list it next to Next::stay.
Next present() { return Next::present(true); }

struct StackFixture : ::testing::Test {
  StackFixture() {
    // The stack reaches the settings writer through the context; logging the call places the save
    // among the screen events.
    ctx.saveSettings = [this] { log.push_back("settings saved"); };
  }
  std::unique_ptr<Screen> scripted(const std::string& name, std::vector<ScriptedScreen::Make> steps,
                                   std::vector<ScriptedScreen::Make> afters = {}) {
    return std::make_unique<ScriptedScreen>(name, log, std::move(steps), std::move(afters));
  }
  // Declaration order is construction order: the pump binds the backend and input, and the context
  // binds all three.
  HeadlessBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
  std::vector<std::string> log;
};

TEST_F(StackFixture, APresentEndsTheFrameAndTheSameScreensAfterFrameWorkFollows) {
  ScreenStack stack(ctx, nullptr);
  stack.push(scripted("a", {present, present}, {Next::stay, present}));
  EXPECT_TRUE(stack.frame());
  EXPECT_EQ(log, (std::vector<std::string>{"a step@0", "a after@1"}));
  EXPECT_EQ(backend.headlessGraphics().presentCount(), 1);
  // An after-frame Present ends one more frame of the same work; the screen then leaves.
  stack.run();
  // Trace of run(): step@1 presents, ending frame 1; after@2 returns the second Present, which
  // ends frame 2 and calls afterFrame again at 3, now with an empty list, so stay; step@3 finds no
  // steps left and leaves.
  EXPECT_EQ(log, (std::vector<std::string>{"a step@0", "a after@1", "a step@1", "a after@2", "a after@3", "a step@3",
                                           "a gone"}));
  EXPECT_EQ(pump.frameNumber(), 3);
  EXPECT_TRUE(stack.empty());
}

TEST_F(StackFixture, APushedScreenRunsInTheSameFrameAndItsResultResumesTheOneBelow) {
  ScreenStack stack(ctx, nullptr);
  stack.push(scripted("below", {[this] {
                                  return Next::push(scripted("above", {present, [] { return Next::leave(7); }}));
                                },
                                present}));
  EXPECT_TRUE(stack.frame());
  EXPECT_TRUE(stack.frame());
  // The pushed screen steps in the frame that pushed it; its Leave(7) in the second frame destroys
  // it and passes 7 to resume() before the lower screen steps in that same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"below step@0", "above step@0", "above after@1", "above step@1",
                                           "above gone", "below resumed 7", "below step@1", "below after@2"}));
  EXPECT_EQ(pump.frameNumber(), 2);
}

TEST_F(StackFixture, ARequestIsAnsweredByTheScreenTheAnswerMakes) {
  std::vector<std::string> asked;
  ScreenStack stack(ctx, [&](GameContext&, const ScreenRequest& r) {
    asked.push_back(r.table + ":" + std::to_string(r.score));
    return scripted("answer", {[] { return Next::leave(3); }});
  });
  const ScreenRequest entry = ScreenRequest::nameEntry("ZTarcade7", 4321);
  stack.push(scripted("game", {[&] { return Next::ask(entry); }, present}));
  stack.frame();
  // The answer callback gets each request, and the screen it returns runs at once; after it leaves
  // with 3, the asking screen is resumed and stepped again, all within frame 0.
  EXPECT_EQ(asked, std::vector<std::string>{"ZTarcade7:4321"});
  EXPECT_EQ(log, (std::vector<std::string>{"game step@0", "answer step@0", "answer gone", "game resumed 3",
                                           "game step@0", "game after@1"}));
}

TEST_F(StackFixture, ClosingTheWindowWritesTheSettingsAndEmptiesTheStackTopFirst) {
  ScreenStack stack(ctx, nullptr);
  stack.push(scripted("title", {present}));
  stack.push(scripted("game", {present, present, present}));
  EXPECT_TRUE(stack.frame());
  input.requestClose();
  EXPECT_FALSE(stack.frame());
  EXPECT_TRUE(stack.empty());
  // The close is noticed only after the top screen's step has presented; then the settings are
  // saved once and the screens are destroyed top first, and the lower screen never steps.
  EXPECT_EQ(log, (std::vector<std::string>{"game step@0", "game after@1", "game step@1", "settings saved", "game gone",
                                           "title gone"}));
  EXPECT_EQ(pump.frameNumber(), 2);
}

}  // namespace
}  // namespace zen
