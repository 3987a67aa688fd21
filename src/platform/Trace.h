#pragma once
// One JSON object per presented frame, for end-to-end tests.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

std::string jsonQuote(std::string_view text);

// Builds the fields of one JSON object in insertion order; a later set of a key replaces it.
class JsonObject {
 public:
  JsonObject& set(std::string_view key, long long value) { return setRaw(key, std::to_string(value)); }
  JsonObject& set(std::string_view key, int value) { return set(key, static_cast<long long>(value)); }
  JsonObject& set(std::string_view key, double value);
  JsonObject& set(std::string_view key, std::string_view text) { return setRaw(key, jsonQuote(text)); }
  JsonObject& set(std::string_view key, const char* text) { return set(key, std::string_view(text)); }
  JsonObject& set(std::string_view key, bool value) { return setRaw(key, value ? "true" : "false"); }
  JsonObject& setRaw(std::string_view key, std::string json);
  void clear() { fields_.clear(); }
  bool empty() const { return fields_.empty(); }
  std::string str() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  bool open(const std::string& path);
  bool active() const { return file_ != nullptr; }
  // Fields of the frame being built; kept from frame to frame until changed (screen, menu...).
  JsonObject& sticky() { return sticky_; }
  // Fields of this frame only.
  JsonObject& frame() { return frame_; }
  // Something that happened this frame, e.g. event("settingsSaved").
  void event(std::string_view name, const JsonObject& details = {});
  void writeFrame(long long frameNumber);

 private:
  std::FILE* file_ = nullptr;
  JsonObject sticky_, frame_;
  std::vector<std::string> events_;
};

}  // namespace zen
