/*
 * Ends each frame of a loop in a fixed order and applies the automation options set by configure.
 * It shares one Input with the backend and the input script, and it saves a screenshot once at
 * close.
 */
#include "platform/FramePump.h"

namespace zen {

FramePump::FramePump(Backend& backend, Input& input) : backend_(backend), input_(input) {}

bool FramePump::configure(const AutomationOptions& options, std::string* error) {
  options_ = options;
  if (!options.tracePath.empty() && !trace_.open(options.tracePath)) {
    if (error) *error = "cannot write trace file " + options.tracePath;
    return false;
  }
  if (!options.inputScriptPath.empty()) {
    if (!script_.load(options.inputScriptPath, error)) return false;
    hasScript_ = true;
    // The script's frame-0 events are applied before the first frame is drawn.
    script_.apply(0, input_);
  }
  return true;
}

void FramePump::endFrame(bool paced) {
  Graphics& gfx = backend_.graphics();
  if (paced) backend_.waitFrameSlot();
  gfx.present();
  // The trace line carries the number of the frame just presented, before the counter moves on.
  trace_.writeFrame(frame_);
  ++frame_;
  backend_.pollEvents(input_);
  // Scripted input is applied after the real window events, for the new frame number.
  if (hasScript_) script_.apply(frame_, input_);
  // frame_ counts presented frames, so maxFrames 3 closes right after the third present.
  if (options_.maxFrames >= 0 && frame_ >= options_.maxFrames) input_.requestClose();
  // Nothing has been drawn since the present, so the canvas still holds the presented picture.
  if (input_.closeRequested()) finish();
}

void FramePump::finish() {
  // The flag makes repeated calls, from endFrame and from the loop's own exit, save only once.
  if (screenshotTaken_ || options_.screenshotPath.empty()) return;
  screenshotTaken_ = true;
  backend_.graphics().saveScreenshot(options_.screenshotPath);
}

}  // namespace zen
