// The bytes the game sends to the score server and what it reads from the answers.
#include <gtest/gtest.h>

#include "scores/ScoreProtocol.h"

namespace zen {
namespace {

// lastBodyLine skips past the first blank line, which may be CRLF CRLF or LF LF, and returns the
// body's last line; a reply that ends before that blank line gives "". A single trailing break
// adds no line, but "<br>\n\n" leaves one empty line after it, so the result is "". In the
// "a\rb\r" case the lone carriage returns are dropped rather than splitting the line, which gives
// "ab".
TEST(ReplyReading, LastLineOfTheBody) {
  struct Case {
    std::string reply, want;
  };
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n[A][1]<br>", "[A][1]<br>"},
      {"HTTP/1.0 200 OK\r\n\r\nfirst\r\nsecond\r\nlast", "last"},
      {"HTTP/1.0 200 OK\r\n\r\n[A][1]<br>\r\n", "[A][1]<br>"},  // a final line break adds no line
      {"HTTP/1.0 200 OK\r\n\r\n[A][1]<br>\n\n", ""},
      {"HTTP/1.0 200 OK\r\n\r\n", ""},
      {"HTTP/1.0 200 OK\r\nContent-Ty", ""},  // cut off in the headers
      {"", ""},
      {"HTTP/1.0 200 OK\n\nbare\nline feeds", "line feeds"},
      {"HTTP/1.0 200 OK\r\n\r\n\r\nafter a blank", "after a blank"},
      {"HTTP/1.0 200 OK\r\n\r\na\rb\r", "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(lastBodyLine(c.reply), c.want) << c.reply;
}

// replyStatus gives 0, not a partial number, when the code after "HTTP/1.0 " is shorter than three
// digits or the line does not start with "HTTP".
TEST(ReplyReading, StatusOfTheFirstLine) {
  EXPECT_EQ(replyStatus("HTTP/1.0 429 X"), 429);
  EXPECT_EQ(replyStatus("HTTP/1.0 42"), 0);
  EXPECT_EQ(replyStatus("XTTP/1.0 200 OK"), 0);
}

// The table path wraps the name in the fixed "/members/orvane/" prefix and ".php". A submission
// adds password, name and score as query fields: the name is percent-encoded, and the score is
// written signed in decimal. The Host line repeats the host text, port included, exactly as given.
TEST(Requests, FetchAndSubmissionBytes) {
  EXPECT_EQ(scoreTablePath("ZTextend7"), "/members/orvane/ZTextend7.php");
  EXPECT_EQ(httpGetRequest("scores.example:8080", "/members/orvane/ZTarcade7.php"),
            "GET /members/orvane/ZTarcade7.php HTTP/1.0\r\nHost: scores.example:8080\r\n\r\n");
  EXPECT_EQ(submissionRequest("h", "vroke7", "ZTarcade7", "A b&=%", -950),
            "GET /members/orvane/ZTarcade7.php?password=vroke7&name=A%20b%26%3D%25&score=-950 HTTP/1.0\r\n"
            "Host: h\r\n\r\n");
}

// Only ASCII letters, digits and "-._~" pass through. Every other byte, including NUL, control
// bytes and bytes above 0x7f, becomes "%" and two upper-case hex digits.
TEST(Requests, PercentEncodingByteByByte) {
  EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percentEncode(" !\"#$%&'()*+,/:;<=>?@[\\]^`{|}"),
            "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D");
  EXPECT_EQ(percentEncode(std::string("\0\r\n\x7f\xe9\xff", 6)), "%00%0D%0A%7F%E9%FF");
  EXPECT_EQ(percentEncode(""), "");
}

// Every byte 0 to 255 survives encode then decode. Decoding returns nullopt for any text encoding
// cannot produce: a short or non-hex escape, lower-case hex, a raw space, '+', a raw high byte, or
// "%%41".
TEST(Requests, PercentDecodingTakesBackOnlyWhatEncodingWrites) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  EXPECT_EQ(percentDecode(percentEncode(everyByte)), everyByte);
  EXPECT_EQ(percentDecode(""), "");
  const std::string notWritten[] = {"%2", "a%", "%zz", "%2f", "a b", "%%41", std::string("\xe9"), "+"};
  for (const auto& text : notWritten) EXPECT_EQ(percentDecode(text), std::nullopt) << text;
}

// Matching is exact and case-sensitive, so a trailing space or a missing digit suffix makes a name
// that is not a table.
TEST(Requests, OnlyTheServersTablesAreTables) {
  for (auto name : {"ZTarcade7", "ZTextend7", "ZTsurvival7", "ZTasteroids7"}) EXPECT_TRUE(isScoreTableName(name));
  for (auto name : {"", "ZTnothing", "ztarcade7", "ZTarcade7 ", "ZTarcade"}) EXPECT_FALSE(isScoreTableName(name));
}

// Status 0 and anything below 200 mean NoAnswer. The 2xx, 3xx and 4xx statuses count as Answered,
// except 408 and 429, which are NotStored like 502 and 503. The other 5xx statuses are NoAnswer,
// since the server may have stored the score. Only NotSent and NotStored are sent again, so a
// score that may already be stored is never repeated.
TEST(Delivery, WhatAnAnswerProves) {
  struct Case {
    int status;
    Delivery want;
  };
  const Case cases[] = {
      {0, Delivery::NoAnswer},    {199, Delivery::NoAnswer},  {200, Delivery::Answered},  {299, Delivery::Answered},
      {302, Delivery::Answered},  {403, Delivery::Answered},  {404, Delivery::Answered},  {499, Delivery::Answered},
      {408, Delivery::NotStored}, {429, Delivery::NotStored}, {502, Delivery::NotStored}, {503, Delivery::NotStored},
      {500, Delivery::NoAnswer},  {504, Delivery::NoAnswer},  {599, Delivery::NoAnswer},
  };
  for (const auto& c : cases) EXPECT_EQ(deliveryOfAnswer(c.status), c.want) << c.status;
  EXPECT_TRUE(mustSendAgain(Delivery::NotSent));
  EXPECT_TRUE(mustSendAgain(Delivery::NotStored));
  EXPECT_FALSE(mustSendAgain(Delivery::NoAnswer));
  EXPECT_FALSE(mustSendAgain(Delivery::Answered));
}

}  // namespace
}  // namespace zen
