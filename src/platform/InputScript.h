#pragma once
// Input fed frame by frame from a text file, one event per line:
//   FRAME mouse X Y | click B | key VK | down VK | up VK | type TEXT | axis J A V | button J B 0|1 | close
// '#' starts a comment. Frame numbers count every presented frame of the program, from 0.
#include <map>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace zen {

struct ScriptEvent {
  enum class Kind { Mouse, Click, Key, Down, Up, Type, Axis, Button, Close } kind;
  int a = 0, b = 0;
  float value = 0;
  std::string text;
};

class InputScript {
 public:
  // Returns false (and sets error) on a line that cannot be read.
  bool parse(const std::string& text, std::string* error = nullptr);
  bool load(const std::string& path, std::string* error = nullptr);
  // Applies the events of this frame (and releases keys hit on the previous one).
  void apply(long long frame, Input& input);
  bool finished(long long frame) const;

 private:
  std::multimap<long long, ScriptEvent> events_;
  std::vector<int> releaseNext_;
  std::string typing_;
};

}  // namespace zen
