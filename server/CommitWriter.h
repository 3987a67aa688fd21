// The one writer of the store. Submissions from every event loop queue up
// here; a single thread commits whatever has queued in one transaction
// (synchronous=FULL) and only then answers each of them, so that a player is
// told a score is kept only once it is on disk, and submissions arriving
// together share one fsync. A second connection checkpoints the log in a
// thread of its own, so that no commit waits for a checkpoint. The store,
// the pacing and the log's state are the writer thread's; the queue is
// shared under its lock with the loops that submit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScoreRules.h"
#include "ScoreStore.h"

namespace zscore {

struct Connection;

class CommitWriter {
 public:
  using Clock = std::chrono::steady_clock;

  struct Pending {
    Submission submission;
    Connection* waiter;  // the request that waits for its commit
  };
  // Rows just committed, with their ids in the store (the writer's thread).
  using Committed = std::function<void(const std::vector<Submission>& rows, const std::vector<std::int64_t>& ids)>;
  // A group's outcome, after its commit was tried (the writer's thread).
  using Answer = std::function<void(const std::vector<Pending>& group, bool committed)>;

  explicit CommitWriter(std::size_t maxGroup) : maxGroup_(maxGroup) {}
  ~CommitWriter() { stop(); }
  CommitWriter(const CommitWriter&) = delete;
  CommitWriter& operator=(const CommitWriter&) = delete;

  // Opens the store (moving an earlier run's log into the database, when
  // there is room for it).
  bool open(const std::string& path, std::uint64_t maxBytes, std::string& error);
  // For reading the tables before start().
  ScoreStore& store() { return store_; }

  // Starts the writer, and the checkpointer when the store is writable.
  void start(Committed committed, Answer answer);

  // Queues a submission, unless the writer has stopped taking them (then
  // false). `queued` runs first, under the queue's lock, so that whatever it
  // does happens before the writer can answer.
  bool submit(Submission submission, Connection* waiter, const std::function<void()>& queued);

  // Commits and answers what has queued, then stops both threads.
  void stop();

 private:
  // How the writer paces its commits to gather submissions into groups.
  struct GroupPacing {
    std::size_t lastGroup = 0;      // answered by the previous commit
    Clock::time_point gatherUntil;  // end of the wait for them to come back
    int skipGathers = 0;            // commits left without gathering
  };

  bool takeGroup(std::vector<Pending>& group, GroupPacing& pace);
  void writerLoop();
  void checkpointLoop();

  std::size_t maxGroup_;
  Committed committed_;
  Answer answer_;

  std::mutex queueMutex_;
  std::condition_variable queueCv_;
  // Queue length at which the writer wants waking: 1 when idle, more while
  // it gathers a group. Wake-ups below it would only cost a context switch.
  std::size_t wakeAt_ = 1;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  bool accepting_ = true;
  std::thread writer_;
  ScoreStore store_;

  // A second connection checkpoints the log, so that commits never wait
  // for one.
  ScoreStore checkpointStore_;
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointCv_;
  bool checkpointDue_ = false;
  bool checkpointStop_ = false;
  bool logFarBehind_ = false;     // the writer's alone
  std::mutex checkpointRunning_;  // held through each checkpoint
  std::string path_;
};

}  // namespace zscore
