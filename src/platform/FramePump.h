#pragma once
// The one place every loop ends its frame: present (paced or not), poll window events,
// feed the input script, write the trace line, count frames for --frames, raise the close flag.
#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/InputScript.h"
#include "platform/Trace.h"

namespace zen {

struct AutomationOptions {
  long long maxFrames = -1;     // --frames N: behave as the close button after N frames
  std::string screenshotPath;   // --screenshot FILE: last presented frame, saved on exit
  std::string tracePath;        // --trace FILE
  std::string inputScriptPath;  // --input-script FILE
};

class FramePump {
 public:
  FramePump(Backend& backend, Input& input);
  // Returns false with a message when a file cannot be opened or read.
  bool configure(const AutomationOptions& options, std::string* error);

  void endFrame(bool paced);
  long long frameNumber() const { return frame_; }
  bool closeRequested() const { return input_.closeRequested(); }
  TraceWriter& trace() { return trace_; }
  // Saves the screenshot if one was asked for and not yet taken.
  void finish();

 private:
  Backend& backend_;
  Input& input_;
  AutomationOptions options_;
  InputScript script_;
  bool hasScript_ = false;
  bool screenshotTaken_ = false;
  TraceWriter trace_;
  long long frame_ = 0;
};

}  // namespace zen
