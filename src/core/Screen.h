#pragma once
// A screen does one frame's work at a time and says what happens next; the screen stack runs
// them (the title, a run, the pause menu, key capture, name entry, the demonstration). A frame
// is split where the picture is presented: step() draws up to the picture, afterFrame() does
// the work that must see the frame ended (input polled, the trails darkened). A screen that
// needs another one above it (pause menu, name entry) asks for it and is resumed with its
// result, so nothing below the shell has to know the shell's screens.
#include <functional>
#include <memory>
#include <string>

namespace zen {

struct GameContext;
class Screen;

// What a screen may ask the shell for without knowing the screens that answer it.
struct ScreenRequest {
  enum class Kind { Pause, NameEntry };
  static ScreenRequest pause() { return {Kind::Pause, {}, 0}; }
  static ScreenRequest nameEntry(std::string table, int score) { return {Kind::NameEntry, std::move(table), score}; }

  Kind kind = Kind::Pause;
  std::string table;  // NameEntry: the score table and the score entered in it
  int score = 0;
};

// What the pause menu leaves with, for the screen that asked for it.
inline constexpr int kBackToGame = 0;
inline constexpr int kExitToMenu = 1;

// The answer of a screen's step or afterFrame.
class Next {
 public:
  enum class Kind {
    Present,  // end the frame now (paced or not); afterFrame comes next
    Stay,     // afterFrame only: nothing more this frame, the next one begins with step
    Leave,    // off the stack; the screen below is resumed with the result
    Push,     // the given screen goes on top
    Ask,      // the shell turns the request into a screen on top
  };
  static Next present(bool paced) { return Next(Kind::Present, paced); }
  static Next stay() { return Next(Kind::Stay); }
  static Next leave(int result = 0) {
    Next n(Kind::Leave);
    n.result_ = result;
    return n;
  }
  static Next push(std::unique_ptr<Screen> screen) {
    Next n(Kind::Push);
    n.screen_ = std::move(screen);
    return n;
  }
  static Next ask(ScreenRequest request) {
    Next n(Kind::Ask);
    n.request_ = std::move(request);
    return n;
  }

  Kind kind() const { return kind_; }
  bool paced() const { return paced_; }
  int result() const { return result_; }
  const ScreenRequest& request() const { return request_; }
  std::unique_ptr<Screen> takeScreen() { return std::move(screen_); }

 private:
  explicit Next(Kind kind, bool paced = true) : kind_(kind), paced_(paced) {}
  Kind kind_;
  bool paced_ = true;
  int result_ = 0;
  std::unique_ptr<Screen> screen_;
  ScreenRequest request_;
};

class Screen {
 public:
  virtual ~Screen() = default;
  // This frame's work up to its picture: Present, or Leave / Push / Ask before drawing anything.
  virtual Next step(GameContext& ctx) = 0;
  // Right after this screen's frame has ended. Present here ends another frame of the same work.
  virtual Next afterFrame(GameContext&) { return Next::stay(); }
  // The screen pushed above this one has left with its result; the next step goes on from there.
  virtual void resume(GameContext&, int /*result*/) {}
};

// A screen that does its work at once, without a frame, and leaves with the result: answers that
// need no picture (the gameplay driver's name entry, a test's pause menu).
class ImmediateScreen : public Screen {
 public:
  explicit ImmediateScreen(std::function<int(GameContext&)> work) : work_(std::move(work)) {}
  Next step(GameContext& ctx) override { return Next::leave(work_(ctx)); }

 private:
  std::function<int(GameContext&)> work_;
};

}  // namespace zen
