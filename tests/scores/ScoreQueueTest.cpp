// The queue file of submissions waiting to be sent again: its text, its bound, and what happens
// to a file that is not a queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "scores/ScoreQueue.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

TEST(ScoreQueueText, AnyNameComesBackByteForByte) {
  std::deque<Submission> waiting{{"ZTarcade7", "Ace", 1234},
                                 {"ZTextend7", std::string("a b\0\r\n%&=", 9), -2147483647 - 1},
                                 {"ZTsurvival7", "", 2147483647},
                                 {"ZTasteroids7", "caf\xe9\xff[]<br", 0}};
  auto text = scoreQueueText(waiting);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(parseScoreQueue(text), waiting);
}

TEST(ScoreQueueText, AnythingElseIsNotAQueue) {
  const std::string notQueues[] = {
      "ZTarcade7 12\n",             // no name field
      "ZTnothing 12 x\n",           // unknown table
      "ZTarcade7 12x x\n",          // score with junk
      "ZTarcade7 2147483648 x\n",   // beyond int32
      "ZTarcade7  x\n",             // empty score
      "ZTarcade7 1 a%2\n",          // cut escape
      "ZTarcade7 1 a%zz\n",         // bad escape
      "ZTarcade7 1 a%2f\n",         // lower case is never written
      "ZTarcade7 1 a b\n",          // unescaped space
      "ZTarcade7 1 ABCDEFGHIJK\n",  // longer than a name can be
      "ZTarcade7 1 x\r\n",          // a carriage return
      std::string("\0\1\2garbage", 10),
  };
  for (const auto& text : notQueues) EXPECT_FALSE(parseScoreQueue(text)) << text;
  EXPECT_EQ(parseScoreQueue("# comment\n\nZTarcade7 5 \n"), (std::deque<Submission>{{"ZTarcade7", "", 5}}));
}

class ScoreQueueFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zentara-queue-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    path = (dir / "Data" / "ScoreQueue.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // What the folder holds: no temporary file may be left beside the queue.
  std::vector<std::string> folder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "Data")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<int> scoresOf(const std::deque<Submission>& waiting) {
    std::vector<int> scores;
    for (const auto& s : waiting) scores.push_back(s.score);
    return scores;
  }
  static std::vector<int> scoresOf(const std::vector<Submission>& taken) {
    return scoresOf(std::deque<Submission>(taken.begin(), taken.end()));
  }
  fs::path dir;
  std::string path;
};

TEST_F(ScoreQueueFile, ChangesAreKeptAcrossRunsOldestFirst) {
  {
    ScoreQueue q(path);  // no file, no folder yet
    EXPECT_TRUE(q.empty());
    for (int i = 1; i <= 5; ++i) q.addNewest({"ZTarcade7", "p" + std::to_string(i), i});
    auto taken = q.takeOldest(3);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].score, 1);
    taken.erase(taken.begin());  // the first got through
    q.returnOldest(taken);
  }
  ScoreQueue again(path);
  EXPECT_EQ(scoresOf(again.waiting()), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(folder(), std::vector<std::string>{"ScoreQueue.txt"});
  again.takeOldest(10);
  EXPECT_FALSE(fileExists(path));  // nothing waiting, no file
}

// Where the file cannot be rewritten, a submission it lists is never handed out to be sent: the
// next start would send it again. One it does not list (new, or taken out by a write that
// worked) may go.
TEST_F(ScoreQueueFile, OnlyWhatTheFileNoLongerListsIsHandedOut) {
  bool writable = true;
  ScoreQueue q(path, [&](const std::string& p, const std::deque<Submission>& w) {
    return writable && saveScoreQueueFile(p, w);
  });
  for (int i = 1; i <= 5; ++i) q.addNewest({"ZTarcade7", "p", i});
  auto onDisk = [&] { return scoresOf(ScoreQueue(path).waiting()); };
  ::testing::internal::CaptureStderr();

  writable = false;
  EXPECT_TRUE(q.takeOldest(3).empty());
  q.addNewest({"ZTarcade7", "n", 6});  // listed nowhere
  EXPECT_EQ(scoresOf(q.takeOldest(3)), std::vector<int>{6});
  EXPECT_EQ(onDisk(), (std::vector<int>{1, 2, 3, 4, 5}));

  writable = true;
  EXPECT_EQ(scoresOf(q.takeOldest(2)), (std::vector<int>{1, 2}));
  EXPECT_EQ(onDisk(), (std::vector<int>{3, 4, 5}));

  writable = false;  // the disk fills before the one not delivered comes back
  q.returnOldest({{"ZTarcade7", "p", 2}});
  EXPECT_EQ(scoresOf(q.takeOldest(2)), std::vector<int>{2});  // 3 is listed: it stays
  EXPECT_EQ(onDisk(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(scoresOf(q.waiting()), (std::vector<int>{3, 4, 5}));

  const auto said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot rewrite " + path), std::string::npos) << said;
  EXPECT_NE(said.find("cannot write " + path), std::string::npos) << said;
}

// Whether the file is up to date afterwards: what the queue goes by before handing anything out.
TEST_F(ScoreQueueFile, SavingSaysWhetherTheFileIsUpToDate) {
  const std::deque<Submission> one{{"ZTarcade7", "x", 1}};
  fs::create_directories(dir / "Data");
  EXPECT_TRUE(saveScoreQueueFile(path, {}));  // nothing waiting, no file: up to date
  EXPECT_TRUE(saveScoreQueueFile(path, one));
  EXPECT_TRUE(saveScoreQueueFile(path, {}));
  EXPECT_FALSE(fs::exists(path));
  // A folder with something in it where the file goes can be neither removed nor replaced.
  fs::create_directories(path + "/inside");
  EXPECT_FALSE(saveScoreQueueFile(path, {}));
  EXPECT_FALSE(saveScoreQueueFile(path, one));
}

// Planted where a save once put its temporary file: a link to another file, or another file's
// hard link (a regular file). Writing through either would change that other file.
TEST_F(ScoreQueueFile, WhatStandsAtTheOldTemporaryNameIsNeitherFollowedNorReused) {
  using Plant = void (*)(const fs::path& target, const fs::path& at);
  const std::pair<const char*, Plant> plants[] = {
      {"symlink", [](const fs::path& t, const fs::path& at) { fs::create_symlink(t, at); }},
      {"hard link", [](const fs::path& t, const fs::path& at) { fs::create_hard_link(t, at); }},
  };
  for (const auto& [what, plant] : plants) {
    SCOPED_TRACE(what);
    fs::remove_all(dir);
    fs::create_directories(dir / "Data");
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious";
    plant(victim, path + ".tmp");
    ScoreQueue q(path);
    q.addNewest({"ZTarcade7", "x", 1});
    EXPECT_EQ(readWholeFile(victim.string()), "precious");
    EXPECT_EQ(readWholeFile(path + ".tmp"), "precious");  // left as it stood
    EXPECT_EQ(ScoreQueue(path).waiting().size(), 1u);
    EXPECT_EQ(folder(), (std::vector<std::string>{"ScoreQueue.txt", "ScoreQueue.txt.tmp"}));
  }
}

TEST_F(ScoreQueueFile, BoundedByDroppingTheOldest) {
  ScoreQueue q(path);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < static_cast<int>(kMaxWaitingScores) + 3; ++i) q.addNewest({"ZTextend7", "n", i});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("dropped"), std::string::npos);
  ASSERT_EQ(q.waiting().size(), kMaxWaitingScores);
  EXPECT_EQ(q.waiting().front().score, 3);
  EXPECT_EQ(ScoreQueue(path).waiting(), q.waiting());
}

TEST_F(ScoreQueueFile, ACorruptFileIsSetAsideWithAMessage) {
  fs::create_directories(dir / "Data");
  const std::string junk = "ZTarcade7 1 ok\nthis is not a queue\n";
  std::ofstream(path, std::ios::binary) << junk;
  ::testing::internal::CaptureStderr();
  ScoreQueue q(path);
  auto message = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(q.empty());
  EXPECT_NE(message.find("set aside"), std::string::npos) << message;
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(readWholeFile(path + ".corrupt"), junk);
  // The queue works on from empty.
  q.addNewest({"ZTarcade7", "z", 9});
  EXPECT_EQ(ScoreQueue(path).waiting().size(), 1u);
}

TEST_F(ScoreQueueFile, AnOversizedFileIsSetAsideUnread) {
  fs::create_directories(dir / "Data");
  std::string big;
  while (big.size() < 200 * 1024) big += "ZTarcade7 1 x\n";
  std::ofstream(path, std::ios::binary) << big;
  ::testing::internal::CaptureStderr();
  ScoreQueue q(path);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(q.empty());
  EXPECT_TRUE(fileExists(path + ".corrupt"));
}

}  // namespace
}  // namespace zen
