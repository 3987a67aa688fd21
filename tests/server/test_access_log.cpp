// The access log's lines, written straight to a file: their fixed form, and
// no text of the request line in them whatever it carries.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "AccessLog.h"
#include "ServerHarness.h"

namespace {

using zscore::AccessLog;

// Each case pairs a request with the words its line must carry. The secret sits in the password,
// the name, the verb, the path and beside a forged line break, so a leak from any of them shows up
// as "SeCrEt" in the file.
TEST(ScoreServerAccessLog, OneLineOfFixedWordsPerRequestNeverTheRequestText) {
  struct Case {
    const char* method;
    std::string target;
    int status;
    const char* words;  // what the line says of the request
  };
  const std::string secret = "SeCrEt-pw";
  const Case cases[] = {
      {"GET", "/members/orvane/ZTarcade7.php?password=" + secret + "&name=SeCrEt-nm&score=5", 200,
       "GET ZTarcade7 submit"},
      {"GET", "/members/orvane/ZTextend7.php", 304, "GET ZTextend7 fetch"},
      {"GET", "/members/orvane/ZTsurvival7.php?password=" + secret + "&password=" + secret, 400,
       "GET ZTsurvival7 bad-query"},
      {"SeCrEt-verb", "/" + secret + "?password=" + secret, 405, "other unknown"},
      {"GET", "/members/orvane/ZTarcade7.php?password=" + secret + "%zz\r\nforged 200", 400, "GET ZTarcade7 bad-query"},
  };
  auto dir = harness::makeTempDir("access-log");
  auto path = dir / "access.log";
  {
    // The log lives only in this block, so it is destroyed before the file is read back.
    AccessLog log;
    std::string error;
    ASSERT_TRUE(log.open(path.string(), error)) << error;
    for (const auto& c : cases) log.write("192.0.2.7", c.method, c.target, c.status, AccessLog::Clock::now());
  }
  std::ifstream in(path);
  std::string line;
  for (const auto& c : cases) {
    ASSERT_TRUE(std::getline(in, line)) << "no line for " << c.words;
    std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 192\.0\.2\.7 )" + std::string(c.words) + " " +
                    std::to_string(c.status) + R"( \d+\.\dms)");
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    EXPECT_EQ(line.find("SeCrEt"), std::string::npos) << line;
  }
  // One line per write: the target carrying "\r\n" must not have split into two lines.
  EXPECT_FALSE(std::getline(in, line)) << "more lines than requests: " << line;
  std::filesystem::remove_all(dir);
}

}  // namespace
