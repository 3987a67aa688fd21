#pragma once
// The program's only frame loop: screens on a stack (title, run, pause menu, key capture, name
// entry, demonstration). The top screen is called; when it presents, the stack ends the frame
// through FramePump and calls the same screen's after-frame work next. A screen that leaves
// hands its result to the one below. A screen pushes the screens it owns; a request for one it
// cannot know (gameplay asking for the pause menu or the name entry) is turned into a screen by
// the answer the shell gives. Closing the window writes the settings and empties the stack, top
// first.
#include <functional>
#include <memory>
#include <vector>

#include "core/Screen.h"

namespace zen {

class ScreenStack {
 public:
  // Makes the screen that answers a request (pause menu, name entry).
  using Answer = std::function<std::unique_ptr<Screen>(GameContext&, const ScreenRequest&)>;

  ScreenStack(GameContext& ctx, Answer answer);
  ~ScreenStack();

  // Puts a screen on top and returns it.
  Screen& push(std::unique_ptr<Screen> screen);
  bool empty() const { return entries_.empty(); }
  std::size_t depth() const { return entries_.size(); }
  Screen& top() { return *entries_.back().screen; }

  // One call into the top screen (its step, or its after-frame work when its frame has just
  // ended), acted on. Returns the screen's answer.
  Next::Kind step();
  // Calls screens until one has done a frame's work (its after-frame work answered Stay). That is
  // one frame, or more when the after-frame work ends frames of its own (a respawn's warp-in).
  // False once the stack is empty.
  bool frame();
  // The result the last screen to leave left with.
  int lastResult() const { return lastResult_; }
  // Until the stack is empty: the last screen left or the window was closed.
  void run();

 private:
  struct Entry {
    std::unique_ptr<Screen> screen;
    bool frameEnded = false;  // its frame has ended: afterFrame is due
  };
  void endFrame(bool paced);
  void pop();
  void clear();

  GameContext& ctx_;
  Answer answer_;
  std::vector<Entry> entries_;
  int lastResult_ = 0;
};

}  // namespace zen
