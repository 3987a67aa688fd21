// The group-commit writer on a store of its own, without the server around
// it: what it answers, when, and in which groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "CommitWriter.h"
#include "Connection.h"
#include "ServerHarness.h"

namespace {

using namespace zscore;

class ScoreServerCommitWriter : public ::testing::Test {
 protected:
  void SetUp() override { dir = harness::makeTempDir("commit-writer"); }
  void TearDown() override {
    release();
    writer.reset();
    std::filesystem::remove_all(dir);
  }

  // A writer on a new store.
  void start(std::size_t maxGroup) {
    release();
    writer.reset();
    released = false;
    events.clear();
    answers.clear();
    waiters.clear();
    std::string error;
    auto path = dir / ("scores-" + std::to_string(++stores) + ".db");
    writer = std::make_unique<CommitWriter>(maxGroup);
    ASSERT_TRUE(writer->open(path.string(), 0, error)) << error;
    reader = std::make_unique<ScoreStore>();
    ASSERT_TRUE(reader->open(path.string(), 0, error)) << error;
    writer->start([this](const auto& rows, const auto&) { committed(rows.size()); },
                  [this](const auto& group, bool ok) { answered(group, ok); });
  }

  // Submission `i` with waiter i; whether it was taken.
  bool submit(int i) {
    Connection* waiter;
    {
      std::lock_guard lock(mutex);  // the writer looks waiters up
      while (waiters.size() <= static_cast<std::size_t>(i)) waiters.emplace_back();
      waiter = &waiters[static_cast<std::size_t>(i)];
    }
    bool ran = false;
    bool taken = writer->submit({"ZTarcade7", "n" + std::to_string(i), i}, waiter, [&] { ran = true; });
    EXPECT_EQ(ran, taken) << "the queued step runs exactly for what is taken";
    return taken;
  }

  void committed(std::size_t rows) {
    std::lock_guard lock(mutex);
    events.push_back("commit " + std::to_string(rows));
  }

  // Notes each answer with what a second connection reads at that moment;
  // the first group is held until released, so that others queue meanwhile.
  void answered(const std::vector<CommitWriter::Pending>& group, bool ok) {
    std::vector<Entry> stored;
    std::string error;
    EXPECT_TRUE(reader->top("ZTarcade7", 1000000, stored, error)) << error;
    std::unique_lock lock(mutex);
    events.push_back("answer " + std::to_string(group.size()));
    for (const auto& p : group) {
      int i = p.submission.score;
      answers.push_back(i);
      EXPECT_EQ(p.waiter, &waiters[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(ok);
      EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [&](const Entry& e) { return e.score == i; }))
          << "submission " << i << " answered before it could be read";
    }
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  }

  bool waitFor(std::size_t answerCount) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return answers.size() >= answerCount; });
  }
  void release() {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  }

  std::filesystem::path dir;
  std::unique_ptr<CommitWriter> writer;
  int stores = 0;
  std::unique_ptr<ScoreStore> reader;  // a second connection, as a fetch after a restart would read
  std::deque<Connection> waiters;      // by submission
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  std::vector<std::string> events;  // commits and answers, in order
  std::vector<int> answers;         // waiters answered, in order
};

// A commit takes whatever queued while the one before it was under way, up
// to the largest group, and its submitters hear of it only once it is on
// disk and handed to the tables.
TEST_F(ScoreServerCommitWriter, AnswersAfterEachCommitAndGroupsWhatQueuedMeanwhile) {
  struct Case {
    std::size_t maxGroup;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {1024, {"commit 1", "answer 1", "commit 5", "answer 5"}},
      {3, {"commit 1", "answer 1", "commit 3", "answer 3", "commit 2", "answer 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("largest group " + std::to_string(c.maxGroup));
    start(c.maxGroup);
    ASSERT_TRUE(submit(0));
    ASSERT_TRUE(waitFor(1));  // and held there
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(submit(i));
    release();
    ASSERT_TRUE(waitFor(6));
    writer->stop();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
}

// Stopping commits and answers every submission it took; later ones are
// refused, not left waiting.
TEST_F(ScoreServerCommitWriter, StoppingAnswersWhatItTookAndRefusesTheRest) {
  start(1024);
  ASSERT_TRUE(submit(0));
  ASSERT_TRUE(waitFor(1));  // the writer is held in its first answer
  std::thread stopper([&] { writer->stop(); });
  // Taken until the stop is under way; with the writer held, those taken
  // are still queued when it is.
  int taken = 1;
  auto deadline = harness::Clock::now() + std::chrono::seconds(10);
  while (submit(taken)) {
    ++taken;
    if (harness::Clock::now() > deadline) {
      ADD_FAILURE() << "still taking submissions 10 s after a stop";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  release();
  stopper.join();
  std::vector<int> all(static_cast<std::size_t>(taken));
  for (int i = 0; i < taken; ++i) all[static_cast<std::size_t>(i)] = i;
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, all);
}

}  // namespace
