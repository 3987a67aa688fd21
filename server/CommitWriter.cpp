#include "CommitWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zscore {

namespace {

// WAL frames (pages) that trigger a checkpoint. SQLite's default of 1,000
// let the log grow to 4 MB while the data of 1,500 scores took 100 KB: on a
// small disk the log alone filled it and could then not be checkpointed,
// for want of room for the database to take its pages.
constexpr int kCheckpointFrames = 64;
// Longest wait for more submissions to join a commit.
constexpr auto kMaxGather = std::chrono::microseconds(1000);
// Commits started at once after a gather that came up short.
constexpr int kGatherBackoff = 8;

}  // namespace

bool CommitWriter::open(const std::string& path, std::uint64_t maxBytes, std::string& error) {
  if (!store_.open(path, maxBytes, error)) return false;
  path_ = path;
  if (store_.writable()) {
    // Start with the log of an earlier run (perhaps one that filled the
    // disk) moved into the database, when there is room for it.
    std::string ignored;
    store_.emptyLog(ignored);
  }
  return true;
}

void CommitWriter::start(Committed committed, Answer answer) {
  committed_ = std::move(committed);
  answer_ = std::move(answer);
  if (store_.writable()) {
    std::string ignored;
    if (checkpointStore_.open(path_, 0, ignored)) {
      store_.moveCheckpoints([this](int frames) {
        if (frames < kCheckpointFrames) return;
        {
          std::lock_guard lock(checkpointMutex_);
          checkpointDue_ = true;
        }
        checkpointCv_.notify_one();
        // The log starts again from its beginning only once a
        // checkpoint has caught up with it; one running beside steady
        // commits can keep falling a few frames short, and the log
        // then grows without end (3 MB for 400 scores). The writer
        // catches up itself, between commits, once it is a few times
        // the mark (not from inside this hook).
        if (frames >= kCheckpointFrames * 4) logFarBehind_ = true;
      });
      checkpointer_ = std::thread([this] { checkpointLoop(); });
    }
  }
  writer_ = std::thread([this] { writerLoop(); });
}

bool CommitWriter::submit(Submission submission, Connection* waiter, const std::function<void()>& queued) {
  bool wake;
  {
    std::lock_guard lock(queueMutex_);
    if (!accepting_ || stopping_) return false;
    queued();
    queue_.push_back(Pending{std::move(submission), waiter});
    wake = queue_.size() >= wakeAt_;
  }
  if (wake) queueCv_.notify_one();
  return true;
}

void CommitWriter::stop() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueCv_.notify_all();
  if (writer_.joinable()) writer_.join();
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStop_ = true;
  }
  checkpointCv_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
}

void CommitWriter::checkpointLoop() {
  for (;;) {
    {
      std::unique_lock lock(checkpointMutex_);
      checkpointCv_.wait(lock, [&] { return checkpointDue_ || checkpointStop_; });
      if (checkpointStop_) return;
      checkpointDue_ = false;
    }
    std::string error;
    std::lock_guard running(checkpointRunning_);
    if (!checkpointStore_.checkpoint(error))
      std::fprintf(stderr, "zentara-scored: checkpoint failed: %s\n", error.c_str());
  }
}

// Waits for submissions and takes the next group to commit. Those answered
// by the last commit tend to come straight back; started without them, they
// would wait out a whole commit, so it waits up to one commit's time, counted
// from the end of that commit, for them to ride along. This holds whether or
// not others queued meanwhile: with few clients the queue is often empty when
// a commit ends, and committing the first to return alone splits the clients
// into small groups that each pay a full commit. A lone submission arriving
// after that window is committed at once.
bool CommitWriter::takeGroup(std::vector<Pending>& group, GroupPacing& pace) {
  std::unique_lock lock(queueMutex_);
  bool gather = pace.lastGroup > 0 && Clock::now() < pace.gatherUntil;
  if (gather && pace.skipGathers > 0) {
    --pace.skipGathers;
    gather = false;
  }
  std::size_t had = queue_.size();
  if (gather) {
    std::size_t want = std::min(had + pace.lastGroup, maxGroup_);
    wakeAt_ = want;
    queueCv_.wait_until(lock, pace.gatherUntil, [&] { return queue_.size() >= want || stopping_; });
    // When a quarter or more do not make it in time (many clients, so
    // answering them takes longer than a commit, or a busy machine),
    // waiting only idles the disk: stop trying for a while.
    if ((queue_.size() - had) * 4 < pace.lastGroup * 3) pace.skipGathers = kGatherBackoff;
  }
  wakeAt_ = 1;
  queueCv_.wait(lock, [&] { return !queue_.empty() || stopping_; });
  if (queue_.empty()) {
    accepting_ = false;
    return false;
  }
  wakeAt_ = SIZE_MAX;  // busy: it looks at the queue again when done
  group.clear();
  while (!queue_.empty() && group.size() < maxGroup_) {
    group.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  return true;
}

void CommitWriter::writerLoop() {
  std::vector<Pending> group;
  std::vector<Submission> rows;
  std::vector<std::int64_t> ids;
  GroupPacing pace;
  auto commitTime = std::chrono::microseconds(0);  // recent average
  while (takeGroup(group, pace)) {
    rows.clear();
    for (auto& p : group) rows.push_back(p.submission);
    std::string error;
    auto t0 = Clock::now();
    bool ok = store_.insertBatch(rows, ids, error);
    if (store_.full() || logFarBehind_) {
      // SQLite refuses a second checkpoint at once rather than wait for
      // the checkpointer's.
      std::lock_guard running(checkpointRunning_);
      std::string ignored;
      // A full disk: move the log into the database and give its space
      // back, which works as soon as there is room again; then once more.
      if (store_.full() && store_.emptyLog(ignored)) ok = store_.insertBatch(rows, ids, error);
      if (logFarBehind_) store_.catchUp(ignored);
      logFarBehind_ = false;
    }
    auto t1 = Clock::now();
    commitTime = (commitTime * 7 + std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0)) / 8;
    if (ok)
      committed_(rows, ids);
    else
      std::fprintf(stderr, "zentara-scored: storing %zu submission(s) failed: %s\n", rows.size(), error.c_str());
    pace.lastGroup = group.size();
    pace.gatherUntil = t1 + std::min(commitTime, kMaxGather);
    answer_(group, ok);
  }
}

}  // namespace zscore
