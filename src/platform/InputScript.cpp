/*
 * Reads a text script into a multimap of events keyed by frame number and replays it into an Input
 * one frame at a time. parse() accepts lines in any frame order and appends to what is already
 * loaded, keeping events of the same frame in file order. apply() is meant to be called once per
 * frame with rising frame numbers. On each call it first releases keys tapped on the previous call
 * and delivers one queued typed character, then applies this frame's events. finished() becomes
 * true once nothing is queued and every event's frame has passed.
 */
#include "platform/InputScript.h"

#include <fstream>
#include <sstream>

namespace zen {
namespace {

// A scripted joystick event plugs in a virtual joystick at that port.
void ensureJoystick(Input& input, int port) {
  // For an event on port 2 with no joystick yet, the count becomes 3. setJoystickCount clamps to
  // kMaxJoysticks, so higher ports cannot raise it past that.
  if (input.joystickCount() <= port) input.setJoystickCount(port + 1);
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // The comment is cut off before the frame is read, so a line holding only a comment counts as
    // blank, and error messages quote the cut line.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    long long frame;
    std::string cmd;
    if (!(in >> frame)) {
      // Only a line that is blank once spaces, tabs and a Windows CR are ignored may lack a frame
      // number; anything else stops the parse.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      if (error) *error = "line " + std::to_string(lineNo) + ": expected a frame number";
      return false;
    }
    in >> cmd;
    ScriptEvent e{};
    bool ok = true;
    // A missing command leaves cmd empty and, like an unknown one, reaches the final else and
    // fails the line.
    if (cmd == "mouse") {
      e.kind = ScriptEvent::Kind::Mouse;
      ok = static_cast<bool>(in >> e.a >> e.b);
    } else if (cmd == "click") {
      e.kind = ScriptEvent::Kind::Click;
      ok = static_cast<bool>(in >> e.a);
    } else if (cmd == "key") {
      e.kind = ScriptEvent::Kind::Key;
      ok = static_cast<bool>(in >> e.a);
    } else if (cmd == "down") {
      e.kind = ScriptEvent::Kind::Down;
      ok = static_cast<bool>(in >> e.a);
    } else if (cmd == "up") {
      e.kind = ScriptEvent::Kind::Up;
      ok = static_cast<bool>(in >> e.a);
    } else if (cmd == "type") {
      e.kind = ScriptEvent::Kind::Type;
      std::getline(in, e.text);
      // For "10 type hi there", this drops the one separating space and keeps "hi there". Any
      // further leading spaces stay, while trailing spaces and CR are trimmed.
      if (!e.text.empty() && e.text[0] == ' ') e.text.erase(0, 1);
      while (!e.text.empty() && (e.text.back() == '\r' || e.text.back() == ' ')) e.text.pop_back();
    } else if (cmd == "axis") {
      e.kind = ScriptEvent::Kind::Axis;
      ok = static_cast<bool>(in >> e.a >> e.b >> e.value);
    } else if (cmd == "button") {
      e.kind = ScriptEvent::Kind::Button;
      int down = 0;
      ok = static_cast<bool>(in >> e.a >> e.b >> down);
      // The state is kept as a float; apply() treats any nonzero number as pressed.
      e.value = static_cast<float>(down);
    } else if (cmd == "close") {
      e.kind = ScriptEvent::Kind::Close;
    } else
      ok = false;
    if (!ok) {
      if (error) *error = "line " + std::to_string(lineNo) + ": cannot read '" + line + "'";
      return false;
    }
    // Equal keys are inserted after existing ones, so a frame's events run in file order. On a
    // failed parse, the lines read before it stay loaded.
    events_.emplace(frame, e);
  }
  return true;
}

// The whole file is read first so that parse() sees the same text it would be given directly.
bool InputScript::load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::stringstream all;
  all << in.rdbuf();
  return parse(all.str(), error);
}

void InputScript::apply(long long frame, Input& input) {
  // A "key" event's key stays down from its frame until the next call, so the game sees a single
  // held frame and a single hit.
  for (int vk : releaseNext_) input.releaseKey(vk);
  releaseNext_.clear();
  // Queued text is delivered one character per call.
  if (!typing_.empty()) {
    input.typeChar(static_cast<unsigned char>(typing_.front()));
    typing_.erase(0, 1);
  }
  // Only events on exactly this frame run, so a frame number the caller skips is never applied.
  auto [from, to] = events_.equal_range(frame);
  for (auto it = from; it != to; ++it) {
    const ScriptEvent& e = it->second;
    switch (e.kind) {
      case ScriptEvent::Kind::Mouse:
        input.moveMouse(e.a, e.b);
        break;
      case ScriptEvent::Kind::Click:
        // The button is pressed and released within the same call.
        input.pressMouse(e.a);
        input.releaseMouse(e.a);
        break;
      case ScriptEvent::Kind::Key:
        input.pressKey(e.a);
        releaseNext_.push_back(e.a);
        break;
      case ScriptEvent::Kind::Down:
        input.pressKey(e.a);
        break;
      case ScriptEvent::Kind::Up:
        input.releaseKey(e.a);
        break;
      case ScriptEvent::Kind::Type:
        typing_ += e.text;
        // The first queued character goes out on this frame; for "ab" at frame 5, 'a' arrives at 5
        // and 'b' at 6. If text is already queued, its oldest character goes first.
        if (!typing_.empty()) {
          input.typeChar(static_cast<unsigned char>(typing_.front()));
          typing_.erase(0, 1);
        }
        break;
      case ScriptEvent::Kind::Axis:
        ensureJoystick(input, e.a);
        input.setJoyAxis(e.a, e.b, e.value);
        break;
      case ScriptEvent::Kind::Button:
        ensureJoystick(input, e.a);
        input.setJoyButton(e.a, e.b, e.value != 0);
        break;
      case ScriptEvent::Kind::Close:
        input.requestClose();
        break;
    }
  }
}

bool InputScript::finished(long long frame) const {
  // With the last event at frame 10, finished(10) is false and finished(11) is true, provided
  // typing and pending releases are done.
  return typing_.empty() && releaseNext_.empty() && (events_.empty() || events_.rbegin()->first < frame);
}

}  // namespace zen
