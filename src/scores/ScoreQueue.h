#pragma once
// Submissions that certainly did not reach the score server, kept in a small file beside the
// settings file until they can be sent again. Oldest first; bounded, the oldest dropped first.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

inline constexpr const char* kScoreQueueFile = "Data/ScoreQueue.txt";
inline constexpr std::size_t kMaxWaitingScores = 20;

struct Submission {
  std::string table;  // "ZTarcade7" and so on
  std::string name;   // the bytes typed, at most 10
  int score = 0;
  bool operator==(const Submission&) const = default;
};

// How far a submission got.
enum class Delivery {
  NotSent,     // no connection, or the request could not be sent whole
  ServerBusy,  // answered 429 or 503: not stored
  NoAnswer,    // sent, but no answer came: the server may have stored it
  Answered,    // any other answer
};
// Only what the server certainly did not store is sent again, so that no score appears twice.
inline bool mustSendAgain(Delivery d) { return d == Delivery::NotSent || d == Delivery::ServerBusy; }
const char* deliveryName(Delivery d);

// One line a submission, "TABLE SCORE NAME" with the name percent-encoded; '#' starts a comment.
std::string scoreQueueText(const std::deque<Submission>& waiting);
// Nothing for a text that is not such a file (an unknown table, a score out of range, a name that
// is not percent-encoded or too long, any other line).
std::optional<std::deque<Submission>> parseScoreQueue(std::string_view text);

class ScoreQueue {
 public:
  ScoreQueue() = default;  // in memory only
  // Reads the file when there is one; a file that cannot be read as a queue is renamed to
  // PATH.corrupt with a message on stderr, and the queue starts empty.
  explicit ScoreQueue(std::string path);

  const std::deque<Submission>& waiting() const { return waiting_; }
  bool empty() const { return waiting_.empty(); }
  // Each change is written to the file at once.
  void addNewest(Submission submission);
  // Submissions taken out and not delivered, back in front in their order.
  void returnOldest(std::vector<Submission> submissions);
  std::vector<Submission> takeOldest(std::size_t count);

 private:
  void trimAndSave();
  std::string path_;
  std::deque<Submission> waiting_;
};

}  // namespace zen
