/*
 * Builds JSON text by hand for the trace. jsonQuote escapes strings, and JsonObject keeps key and
 * raw-JSON pairs, printing them in insertion order. TraceWriter writes one line per frame, merging
 * the frame number, the sticky fields, this frame's fields and the queued events into one object.
 * It then clears everything except the sticky fields, so per-frame fields and events must be set
 * before the writeFrame call of their frame.
 */
#include "platform/Trace.h"

#include <cmath>

namespace zen {

std::string jsonQuote(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

JsonObject& JsonObject::set(std::string_view key, double value) {
  // JSON has no NaN or infinity, so these are written as null.
  if (!std::isfinite(value)) return setRaw(key, "null");
  char buf[64];
  // Six significant digits: 3.14159265 prints as 3.14159.
  std::snprintf(buf, sizeof buf, "%.6g", value);
  return setRaw(key, buf);
}

JsonObject& JsonObject::setRaw(std::string_view key, std::string json) {
  // A key already present keeps its position and only its value changes.
  for (auto& [k, v] : fields_) {
    if (k == key) {
      v = std::move(json);
      return *this;
    }
  }
  fields_.emplace_back(std::string(key), std::move(json));
  return *this;
}

std::string JsonObject::str() const {
  std::string out = "{";
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i) out += ",";
    out += jsonQuote(fields_[i].first) + ":" + fields_[i].second;
  }
  return out + "}";
}

TraceWriter::~TraceWriter() {
  if (file_) std::fclose(file_);
}

bool TraceWriter::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void TraceWriter::event(std::string_view name, const JsonObject& details) {
  if (!file_) return;
  JsonObject e;
  e.set("event", name);
  std::string body = details.str();
  std::string head = e.str();
  // Splices two objects by dropping head's closing brace and body's opening one, so {"event":"x"}
  // and {"n":1} give {"event":"x","n":1}. An empty body "{}" adds nothing.
  if (body.size() > 2) head = head.substr(0, head.size() - 1) + "," + body.substr(1);
  events_.push_back(head);
}

void TraceWriter::writeFrame(long long frameNumber) {
  if (!file_) return;
  JsonObject line;
  line.set("frame", frameNumber);
  std::string out = line.str();
  for (const JsonObject* part : {&sticky_, &frame_}) {
    std::string s = part->str();
    if (s.size() > 2) out = out.substr(0, out.size() - 1) + "," + s.substr(1);
  }
  if (!events_.empty()) {
    std::string list = "[";
    for (size_t i = 0; i < events_.size(); ++i) list += (i ? "," : "") + events_[i];
    list += "]";
    out = out.substr(0, out.size() - 1) + ",\"events\":" + list + "}";
  }
  std::fputs(out.c_str(), file_);
  std::fputc('\n', file_);
  // Flushing each line puts it on disk before the next frame starts.
  std::fflush(file_);
  // Only per-frame state is cleared; sticky_ carries over.
  frame_.clear();
  events_.clear();
}

}  // namespace zen
