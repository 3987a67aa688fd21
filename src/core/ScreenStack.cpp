/*
 * Runs the screen stack: step calls the top screen's step, or its afterFrame once the frame it
 * presented has ended, then acts on the returned Next. That can mean ending the frame, popping,
 * pushing the screen the Next carries, or pushing one the answer callback builds. Each entry's
 * frameEnded flag carries the step-or-afterFrame choice from one call to the next. A close request
 * seen in endFrame saves the settings and empties the stack, which stops both frame and run.
 */
#include "core/ScreenStack.h"

#include <stdexcept>

#include "core/GameContext.h"

namespace zen {

ScreenStack::ScreenStack(GameContext& ctx, Answer answer) : ctx_(ctx), answer_(std::move(answer)) {}

// The last screen pushed goes first, as when the window is closed.
ScreenStack::~ScreenStack() { clear(); }

Screen& ScreenStack::push(std::unique_ptr<Screen> screen) {
  if (!screen) throw std::logic_error("no screen to push");
  entries_.push_back(Entry{std::move(screen)});
  return *entries_.back().screen;
}

void ScreenStack::pop() { entries_.pop_back(); }

void ScreenStack::clear() {
  while (!entries_.empty()) pop();
}

void ScreenStack::endFrame(bool paced) {
  ctx_.pump.endFrame(paced);
  if (!ctx_.pump.closeRequested()) {
    // Only the top entry is marked, so the next step gives that same screen its afterFrame.
    entries_.back().frameEnded = true;
    return;
  }
  ctx_.saveSettings();
  clear();
}

Next::Kind ScreenStack::step() {
  // Callers keep the stack non-empty here: frame and run test it before every call.
  Entry& top = entries_.back();
  const bool after = top.frameEnded;
  top.frameEnded = false;
  Next next = after ? top.screen->afterFrame(ctx_) : top.screen->step(ctx_);
  switch (next.kind()) {
    case Next::Kind::Present:
      endFrame(next.paced());
      break;
    case Next::Kind::Stay:
      break;
    case Next::Kind::Leave:
      lastResult_ = next.result();
      pop();
      // The screen below is resumed only after the leaving screen has been destroyed by pop.
      if (!entries_.empty()) entries_.back().screen->resume(ctx_, next.result());
      break;
    case Next::Kind::Push:
      push(next.takeScreen());
      break;
    case Next::Kind::Ask:
      if (!answer_) throw std::logic_error("a screen asked for another and nothing answers");
      push(answer_(ctx_, next.request()));
      break;
  }
  return next.kind();
}

bool ScreenStack::frame() {
  while (!entries_.empty()) {
    if (step() == Next::Kind::Stay) return true;
  }
  return false;
}

void ScreenStack::run() {
  while (!entries_.empty()) step();
}

}  // namespace zen
