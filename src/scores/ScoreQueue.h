#pragma once
// Submissions that certainly were not stored by the score server, kept in a small file beside
// the settings file until they can be sent again. Oldest first; bounded, the oldest dropped first.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scores/ScoreProtocol.h"

namespace zen {

inline constexpr const char* kScoreQueueFile = "Data/ScoreQueue.txt";
inline constexpr std::size_t kMaxWaitingScores = 20;

// One line a submission, "TABLE SCORE NAME" with the name percent-encoded; '#' starts a comment.
std::string scoreQueueText(const std::deque<Submission>& waiting);
// Nothing for a text that is not such a file (an unknown table, a score out of range, a name that
// is not percent-encoded or too long, any other line).
std::optional<std::deque<Submission>> parseScoreQueue(std::string_view text);

// Brings the queue file up to date: the waiting submissions, or no file when there are none.
// False when that could not be done (a read-only folder, a full disk): the file is as it was.
using SaveScoreQueue = std::function<bool(const std::string& path, const std::deque<Submission>& waiting)>;
bool saveScoreQueueFile(const std::string& path, const std::deque<Submission>& waiting);

// A submission is handed out to be sent only once the file no longer lists it, so that one sent
// is never sent again from the file at the next start, even where the file cannot be rewritten.
class ScoreQueue {
 public:
  ScoreQueue() = default;  // in memory only
  // Reads the file when there is one; a file that cannot be read as a queue is renamed to
  // PATH.corrupt with a message on stderr, and the queue starts empty.
  explicit ScoreQueue(std::string path, SaveScoreQueue saver = saveScoreQueueFile);

  std::deque<Submission> waiting() const;
  bool empty() const { return waiting_.empty(); }
  // Each change is written to the file at once. One that cannot be is kept in memory only (with a
  // message): it may still go during this run, since no file lists it.
  void addNewest(Submission submission);
  // Submissions taken out and not delivered, back in front in their order.
  void returnOldest(std::vector<Submission> submissions);
  // The oldest `count`, once the file has been rewritten without them. When it cannot be, only
  // those the file does not list are handed out (oldest first); the rest stay.
  std::vector<Submission> takeOldest(std::size_t count);

 private:
  struct Waiting {
    Submission submission;
    bool listed = false;  // the file lists it (as far as this run has written or read it)
  };
  void dropBeyondBound();
  bool save();
  std::string path_;
  SaveScoreQueue save_;
  std::deque<Waiting> waiting_;
};

}  // namespace zen
