// The queue file of submissions waiting to be sent again: its text, its bound, and what happens
// to a file that is not a queue.
#include <gtest/gtest.h>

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
  std::vector<int> scores;
  for (const auto& s : again.waiting()) scores.push_back(s.score);
  EXPECT_EQ(scores, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_FALSE(fileExists(path + ".tmp"));
  again.takeOldest(10);
  EXPECT_FALSE(fileExists(path));  // nothing waiting, no file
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
