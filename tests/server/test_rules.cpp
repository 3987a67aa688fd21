/*
 * Checks the request rules one function at a time, with no server or socket: score and query
 * parsing, name cleaning, judging a request head, table format, routing, submission validation,
 * entity tags, password comparison, listen addresses, the per-key rate limiter and the submission
 * gate. Most tests are tables of cases run in a loop, with the input streamed into the failure
 * message so that a failing row names itself. The gate tests share a fixture whose send routes a
 * query on ZTarcade7 and checks it at one fixed time, an hour past the clock's epoch.
 */
#include <gtest/gtest.h>

#include "RequestHead.h"
#include "ScoreRules.h"

using namespace zscore;

// "-0" gives 0 and leading zeros are allowed, but "0000000000001" shows a cap on the number of
// digits as well as on the value. "2147483648" is one past INT32_MAX and is refused, while
// "-2147483648" is accepted because the negative range is one larger.
TEST(ScoreParsing, AcceptsOnlyThirtyTwoBitDecimals) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> want;
  };
  const Case cases[] = {
      {"0", 0},
      {"-0", 0},
      {"950", 950},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"0000000000001", std::nullopt},  // longer than any int32 needs
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
  };
  // The text is quoted in the message so that the empty and space-padded cases can be told apart.
  for (const auto& c : cases) EXPECT_EQ(parseScore(c.text), c.want) << "'" << c.text << "'";
}

TEST(QueryDecoding, PercentAndPlusAndMalformedEscapes) {
  // '+' decodes to a space but "%2b" to a literal plus, and hex digits are taken in either case,
  // so "%7E" gives '~'.
  EXPECT_EQ(percentDecode("A%20b+c%2b%7E"), "A b c+~");
  // Built with an explicit length, since the literal alone would end at the NUL; decoding must
  // keep that byte rather than stop at it.
  EXPECT_EQ(percentDecode("%00x"), std::string("\0x", 2));
  EXPECT_EQ(percentDecode("%ff%FF"), "\xff\xff");
  // Each bad input is a cut-short or non-hex escape; "%%41" is refused rather than read as '%'
  // followed by "A".
  for (const char* bad : {"%", "%4", "%G0", "a%2", "%%41"}) EXPECT_FALSE(percentDecode(bad)) << bad;
}

TEST(QueryDecoding, SplitsPairsAndRefusesRepeatedKeys) {
  // "%26" and "%3D" are decoded only after the split on '&' and '=', so the name keeps them. The
  // empty pair between "&&" is skipped, and a key without '=' maps to "".
  auto q = parseQuery("password=pw&name=A%26B%3DC&score=-5&&extra");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->at("password"), "pw");
  EXPECT_EQ(q->at("name"), "A&B=C");
  EXPECT_EQ(q->at("score"), "-5");
  EXPECT_EQ(q->at("extra"), "");
  // A repeated key fails the whole query, and so does a bad escape in any value.
  EXPECT_FALSE(parseQuery("score=1&score=2"));
  EXPECT_FALSE(parseQuery("name=%zz"));
}

// The cut comes before the drop: "[[[[[[[[[[Z" keeps ten brackets, all of them are dropped, and ""
// is left rather than "Z". Brackets, angle brackets and control bytes go, while quotes and other
// bytes stay.
TEST(NameSanitising, CutsToTenThenDropsFormatBreakers) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"ACE", "ACE"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"},
      {"[A][1]<br>", "A1br"},
      {"<br>", "br"},
      {std::string("a\0b", 3), "ab"},
      {"a\r\nb\x7f\t", "ab"},
      {"\"quoted'", "\"quoted'"},
      {"x'); DROP TABLE scores;--", "x'); DROP "},
      {"[[[[[[[[[[Z", ""},  // the cut comes first
      {"caf\xe9", "caf\xe9"},
      {"", ""},
      // Valid UTF-8 is cut before a character that would not fit whole.
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"abcdefghi\xc3\xa9", "abcdefghi"},
      {"abcdefg\xe2\x82\xac\xe2\x82\xac", "abcdefg\xe2\x82\xac"},
      {"abcdefgh\xe2\x82\xac", "abcdefgh"},
      {"abcdefg\xf0\x9f\x98\x80", "abcdefg"},
      {"abcdef\xf0\x9f\x98\x80x", "abcdef\xf0\x9f\x98\x80"},
      // Other bytes are cut at ten, as they come.
      {"abcdefghi\xe9\xe9", "abcdefghi\xe9"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"abcdefghi\xc0\xaf", "abcdefghi\xc0"},      // overlong '/'
      {"abcdefghi\xed\xa0\x80", "abcdefghi\xed"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizeName(c.in), c.want) << c.in;
}

// Each case expects a state and, when refused, the status the server answers with; Complete and
// Incomplete carry status 0.
TEST(RequestHead, WholeHeadsOnlyAndThoseTheLibraryWouldMisanswer) {
  struct Case {
    std::string bytes;
    HeadState want;
    unsigned status = 0;
  };
  const std::string line = "GET / HTTP/1.0\r\n";
  auto headerLines = [](std::size_t n) {
    std::string lines;
    for (std::size_t i = 0; i < n; ++i) lines += "H" + std::to_string(i) + ": v\r\n";
    return lines;
  };
  // A head of exactly `size` bytes, made long by its target or by one header.
  auto longTarget = [](std::size_t size) {
    // "GET /?" is six bytes and the tail is thirteen, so for a size of 100 the run of 'a' is 81
    // bytes.
    const std::string tail = " HTTP/1.0\r\n\r\n";
    return "GET /?" + std::string(size - 6 - tail.size(), 'a') + tail;
  };
  auto longHeader = [&](std::size_t size) {
    // The seven bytes are "X: " plus the closing "\r\n\r\n", so the request line and the one
    // header together make exactly `size` bytes.
    return line + "X: " + std::string(size - line.size() - 7, 'a') + "\r\n\r\n";
  };
  const Case cases[] = {
      {"GET /members/orvane/ZTarcade7.php HTTP/1.0\r\nHost: h\r\n\r\n", HeadState::Complete},
      {line + "\r\n", HeadState::Complete},
      {"GET / HTTP/1.0\n\n", HeadState::Complete},
      {"\r\n\r\nGET / HTTP/1.1\r\nHOST: h\r\n\r\n", HeadState::Complete},
      {"GET / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n", HeadState::Complete},
      {line + "Content-Length: 18446744073709551615\r\n\r\n", HeadState::Complete},
      {line + "Content-Length: 000018446744073709551615\r\n\r\n", HeadState::Complete},
      {line + "X: a\r\n  folded\r\n\r\n", HeadState::Complete},
      {"GET / HTTP/1.2\r\nHost: h\r\n\r\n", HeadState::Complete},
      {"", HeadState::Incomplete},
      {"\r\n\r\n", HeadState::Incomplete},
      {"GET /members/orv", HeadState::Incomplete},
      {"GET / HTTP/1.0\r\nHost: h\r\n", HeadState::Incomplete},
      {"GET / HTTP/1.1\r\n\r\n", HeadState::Refused, 400},
      {"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", HeadState::Refused, 400},
      {std::string("GET /members/orvane/ZTarcade7.php") + '\0' + "x HTTP/1.0\r\n\r\n", HeadState::Refused, 400},
      {"GET /a\tb HTTP/1.0\r\n\r\n", HeadState::Refused, 400},
      {"GET / HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n", HeadState::Refused, 400},
      {line + "Content-Length: 1 2\r\n\r\n", HeadState::Refused, 400},
      {line + "Content-Length:\r\n\r\n", HeadState::Refused, 400},
      {line + "Content-Length: 1\r\ncontent-length: 2\r\n\r\n", HeadState::Refused, 400},
      // Past 64 bits, which the library answers twice.
      {line + "Content-Length: 18446744073709551616\r\n\r\n", HeadState::Refused, 400},
      {line + "Content-Length: 99999999999999999999999\r\n\r\n", HeadState::Refused, 400},
      // Request lines and headers the library answers in its own words, or not at all.
      {"GARBAGE\r\n\r\n", HeadState::Refused, 400},
      {"GET /\r\n\r\n", HeadState::Refused, 400},
      {" GET / HTTP/1.0\r\n\r\n", HeadState::Refused, 400},
      {"GET / HTTP/1.0 x\r\n\r\n", HeadState::Refused, 400},
      {"GET / http/1.0\r\n\r\n", HeadState::Refused, 400},
      {"GET / HTTP/1.10\r\n\r\n", HeadState::Refused, 400},
      {"GET / HTTP/2.0\r\n\r\n", HeadState::Refused, 505},
      {line + "no colon\r\n\r\n", HeadState::Refused, 400},
      {line + " starts folded\r\n\r\n", HeadState::Refused, 400},
      // Judged as soon as the request line is in.
      {"GET / HTTP/3.0\r\nHost: h\r\n", HeadState::Refused, 505},
      // Length and number of lines: up to the limits the library has them,
      // past them the server answers.
      {longTarget(kMaxHeadBytes), HeadState::Complete},
      {longHeader(kMaxHeadBytes), HeadState::Complete},
      {line + headerLines(kMaxHeaderLines) + "\r\n", HeadState::Complete},
      {line + headerLines(kMaxHeaderLines + 1) + "\r\n", HeadState::Refused, 431},
      {longTarget(kMaxHeadBytes + 1), HeadState::Refused, 431},  // the request line ends within it
      {"GET /" + std::string(kMaxHeadBytes, 'a') + " HTTP/1.0\r\n\r\n", HeadState::Refused, 414},
      {longHeader(kMaxHeadBytes + 1), HeadState::Refused, 431},
      {std::string(kMaxHeadBytes, '\n'), HeadState::Refused, 400},
  };
  for (const auto& c : cases) {
    // What a first look sees: no more than the limit, however much was sent.
    auto look = lookAtHead(std::string_view(c.bytes).substr(0, kMaxHeadBytes));
    EXPECT_EQ(look.state, c.want) << c.bytes.substr(0, 80);
    EXPECT_EQ(look.status, c.status) << c.bytes.substr(0, 80);
  }
  // The method and the whole target, query included, are handed back as sent.
  auto look = lookAtHead("POST /x?y HTTP/1.0\r\n\r\n");
  EXPECT_EQ(look.method, "POST");
  EXPECT_EQ(look.target, "/x?y");
}

TEST(TableFormat, EntriesInGivenOrderWithoutLineBreak) {
  // An empty list gives an empty body, and every entry ends in "<br>", the last one too.
  EXPECT_EQ(formatTable({}), "");
  EXPECT_EQ(formatTable({{"ACE", 950}, {"BOB", -3}}), "[ACE][950]<br>[BOB][-3]<br>");
}

TEST(Routing, OnlyTheFourTablesAnswer) {
  // Each name tableNames() gives must route as a fetch of that same table.
  for (const auto& t : tableNames()) {
    auto r = routeRequest("/members/orvane/" + t + ".php");
    EXPECT_EQ(r.route, Route::Fetch) << t;
    EXPECT_EQ(r.table, t);
  }
  for (const char* path :
       {"/", "", "/members/orvane/", "/members/orvane/.php", "/members/orvane/ZTarcade8.php",
        "/members/orvane/ZTarcade7.php/", "/members/orvane/../orvane/ZTarcade7.php", "/MEMBERS/orvane/ZTarcade7.php",
        "/members/orvane/ZTarcade7.phpx", "/members/orvane/ZTarcade7%2Ephp", "//members/orvane/ZTarcade7.php",
        "http://x/y/members/orvane/ZTarcade7.php", "ftp://x/members/orvane/ZTarcade7.php",
        "http://members/orvane/ZTarcade7.php"})
    EXPECT_EQ(routeRequest(path).route, Route::NotFound) << path;
  // A '?' with nothing after it is still a fetch, not a submit.
  EXPECT_EQ(routeRequest("/members/orvane/ZTextend7.php?").route, Route::Fetch);
  // The absolute form a proxy is sent names the same tables.
  EXPECT_EQ(routeRequest("http://x/members/orvane/ZTarcade7.php").route, Route::Fetch);
  // The scheme is matched in any case, and a port after the host is passed over.
  EXPECT_EQ(routeRequest("HTTPS://x:8080/members/orvane/ZTarcade7.php").route, Route::Fetch);
  EXPECT_EQ(routeRequest("http://x/members/orvane/ZTarcade7.php?password=p&name=n&score=1").route, Route::Submit);
  // A malformed escape anywhere in the query makes the route BadQuery before any field is looked
  // at.
  EXPECT_EQ(routeRequest("/members/orvane/ZTextend7.php?name=%").route, Route::BadQuery);
  // The fragment is cut off before the query is split, so score is "1" and not "1#frag".
  auto s = routeRequest("/members/orvane/ZTextend7.php?password=p&name=n&score=1#frag");
  EXPECT_EQ(s.route, Route::Submit);
  EXPECT_EQ(s.args.at("score"), "1");
}

// The order of checks: a missing, empty, short or NUL-padded password is Forbidden even when the
// score is bad too; only with the right password do missing or non-integer fields give BadRequest;
// then the range is checked with both ends included, so 1000 passes while 1001 and -1 are out.
TEST(Validation, PasswordThenFieldsThenRange) {
  ScoreRange range{0, 1000};
  auto check = [&](const std::string& query, Submission* out = nullptr) {
    Submission sub;
    auto v = validateSubmission(routeRequest("/members/orvane/ZTarcade7.php?" + query), "s3cret", range, sub);
    if (out) *out = sub;
    return v;
  };
  Submission sub;
  // The name is decoded and then cleaned, so "%5BA%5D" becomes "[A]" and then "A".
  EXPECT_EQ(check("password=s3cret&name=%5BA%5D&score=1000", &sub), Verdict::Accept);
  EXPECT_EQ(sub.name, "A");
  EXPECT_EQ(sub.score, 1000);
  EXPECT_EQ(sub.table, "ZTarcade7");
  EXPECT_EQ(check("name=A&score=1"), Verdict::Forbidden);
  EXPECT_EQ(check("password=&name=A&score=1"), Verdict::Forbidden);
  EXPECT_EQ(check("password=s3cre&name=A&score=1"), Verdict::Forbidden);
  EXPECT_EQ(check("password=s3cret%00&name=A&score=1"), Verdict::Forbidden);
  EXPECT_EQ(check("password=wrong&name=A&score=x"), Verdict::Forbidden);
  EXPECT_EQ(check("password=s3cret&score=1"), Verdict::BadRequest);
  EXPECT_EQ(check("password=s3cret&name=A"), Verdict::BadRequest);
  EXPECT_EQ(check("password=s3cret&name=A&score=1.0"), Verdict::BadRequest);
  EXPECT_EQ(check("password=s3cret&name=A&score=1001"), Verdict::OutOfRange);
  EXPECT_EQ(check("password=s3cret&name=A&score=-1"), Verdict::OutOfRange);
}

// The tag depends only on the body and comes quoted. A "W/" prefix still matches, entries may be
// padded with spaces and tabs around commas, "*" matches anything, and the bare unquoted tag does
// not match.
TEST(Validators, TagFollowsTheBodyAndConditionalMatches) {
  const std::string tag = entityTag("[A][1]<br>");
  EXPECT_EQ(tag, entityTag("[A][1]<br>"));
  EXPECT_NE(tag, entityTag("[A][2]<br>"));
  EXPECT_EQ(tag.front(), '"');
  EXPECT_EQ(tag.back(), '"');
  struct Case {
    std::string header;
    bool hit;
  };
  const Case cases[] = {
      {tag, true},
      {"W/" + tag, true},
      {"\"other\", " + tag, true},
      {"\"other\" ,\t" + tag + " ", true},
      {"*", true},
      {"\"other\"", false},
      {"", false},
      {tag.substr(1, tag.size() - 2), false},  // unquoted
      {",,", false},
  };
  for (const auto& c : cases) EXPECT_EQ(noneMatchHits(c.header, tag), c.hit) << c.header;
}

// Unequal whenever the lengths differ, and two empty strings compare unequal, so an empty password
// never matches.
TEST(Password, ConstantTimeCompareAndCleaning) {
  EXPECT_TRUE(constantTimeEquals("vroke7", "vroke7"));
  EXPECT_FALSE(constantTimeEquals("vroke", "vroke7"));
  EXPECT_FALSE(constantTimeEquals("vroke77", "vroke7"));
  EXPECT_FALSE(constantTimeEquals("vroke7vroke7", "vroke7"));  // repeats of the secret
  EXPECT_FALSE(constantTimeEquals("", ""));
  // Only what comes before the line break is kept, without the trailing space, and a lone newline
  // leaves "".
  EXPECT_EQ(cleanPassword("pw \r\nsecond line"), "pw");
  EXPECT_EQ(cleanPassword("\n"), "");
}

// A bracketed IPv6 host loses its brackets and port 0 is allowed. A missing host or port, a port
// past 65535, a non-digit, a port without its colon and an unbracketed "::1:80" are all refused.
TEST(ListenAddress, HostAndPortForms) {
  auto a = parseListenAddress("127.0.0.1:8080");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->host, "127.0.0.1");
  EXPECT_EQ(a->port, 8080);
  auto b = parseListenAddress("[::1]:0");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->host, "::1");
  EXPECT_EQ(b->port, 0);
  for (const char* bad : {"", "127.0.0.1", ":80", "host:", "host:65536", "::1:80", "[::1]80", "host:8o"})
    EXPECT_FALSE(parseListenAddress(bad)) << bad;
}

TEST(RateLimit, BurstThenRefillPerKey) {
  RateLimiter limiter(3);
  auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("1.2.3.4", t0));
  EXPECT_FALSE(limiter.hasToken("1.2.3.4", t0));
  EXPECT_FALSE(limiter.allow("1.2.3.4", t0));
  EXPECT_TRUE(limiter.hasToken("5.6.7.8", t0));
  EXPECT_TRUE(limiter.allow("5.6.7.8", t0));
  // Three per minute: one token back every twenty seconds, not sooner (twice
  // the rate would have one at 19 s) nor later (half of it, none at 21 s).
  struct Step {
    int second;
    bool allowed;
  };
  // The bucket is empty at t0. At 21 s one token has come back and is spent, so a second try at 21
  // s fails; the next comes at 40 s, so 39 s fails and 41 s passes.
  const Step steps[] = {{19, false}, {21, true}, {21, false}, {39, false}, {41, true}, {41, false}};
  for (auto [second, allowed] : steps)
    EXPECT_EQ(limiter.allow("1.2.3.4", t0 + std::chrono::seconds(second)), allowed) << second << " s";
  // However long it waits, the burst stays three.
  auto later = t0 + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("1.2.3.4", later));
  EXPECT_FALSE(limiter.allow("1.2.3.4", later));
  // A rate of zero lets every call through.
  EXPECT_TRUE(RateLimiter(0).allow("x", t0));
}

TEST(RateLimit, FullTableForgetsTheLeastRecentlyUsed) {
  // The second argument caps how many keys are tracked.
  RateLimiter limiter(2, 100);
  auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.allow("c" + std::to_string(i), t0));
  // c0's second token is spent here, so the next try is refused.
  EXPECT_TRUE(limiter.allow("c0", t0));  // c0 is now the most recent
  EXPECT_FALSE(limiter.allow("c0", t0));
  // A new key is never refused for want of room; c1 goes, c0 stays.
  EXPECT_TRUE(limiter.allow("new", t0));
  // Taking in "new" forgot one key, so the count stays at the cap.
  EXPECT_EQ(limiter.tracked(), 100u);
  EXPECT_FALSE(limiter.allow("c0", t0));
  // c1 was forgotten and comes back with a full burst of two.
  EXPECT_TRUE(limiter.allow("c1", t0));
  EXPECT_TRUE(limiter.allow("c1", t0));
}

class Gate : public ::testing::Test {
 protected:
  Verdict send(SubmissionGate& gate, const std::string& client, const std::string& query) {
    Submission sub;
    // Every call uses the same instant t0, so nothing refills between calls within a test.
    return gate.check(client, routeRequest("/members/orvane/ZTarcade7.php?" + query), "s3cret", {}, t0, sub);
  }
  SubmissionGate::Clock::time_point t0 = SubmissionGate::Clock::time_point{} + std::chrono::hours(1);
};

// A flood without the password, from more addresses than the gate tracks,
// must leave a submitter with it untouched.
TEST_F(Gate, FloodWithoutPasswordNeverLocksOutTheRightOne) {
  // 3000 addresses, four password-less requests each, overflow the tracked table three times over.
  constexpr std::size_t kTracked = 1000;
  SubmissionGate gate(6, kTracked);
  auto address = [](std::size_t a) { return "10.0." + std::to_string(a / 256) + "." + std::to_string(a % 256); };
  for (std::size_t a = 0; a < 3 * kTracked; ++a)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(send(gate, address(a), "name=x&score=1"), Verdict::Forbidden);
  // Accept shows the flood took nothing from a submitter with the right password.
  EXPECT_EQ(send(gate, "192.0.2.1", "password=s3cret&name=ok&score=1"), Verdict::Accept);
  // Nor from an address that sent a few wrong ones itself.
  EXPECT_EQ(send(gate, address(3 * kTracked - 1), "password=s3cret&name=ok&score=1"), Verdict::Accept);
}

TEST_F(Gate, WrongPasswordsAreBrakedPerAddress) {
  SubmissionGate gate(6);
  // Exactly kWrongPasswordsPerMinute wrong guesses are each Forbidden; the next one is braked.
  for (unsigned i = 0; i < kWrongPasswordsPerMinute; ++i)
    EXPECT_EQ(send(gate, "a", "password=guess&name=x&score=1"), Verdict::Forbidden);
  // Past the brake the password is not even compared.
  EXPECT_EQ(send(gate, "a", "password=guess&name=x&score=1"), Verdict::TooMany);
  // Once braked, even the right password gets TooMany from that address, while address "b" is
  // untouched.
  EXPECT_EQ(send(gate, "a", "password=s3cret&name=x&score=1"), Verdict::TooMany);
  EXPECT_EQ(send(gate, "b", "password=s3cret&name=x&score=1"), Verdict::Accept);
}

// One subscriber gets a whole IPv6 /64 and may send from any address of it;
// IPv4 addresses count one by one, however they are written.
TEST_F(Gate, AddressesOfOneSixtyFourShareTheirWindowAndBrake) {
  struct Case {
    const char *first, *second;
    bool shared;
  };
  const Case cases[] = {
      {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true},
      {"2001:db8:1:2::1", "2001:DB8:1:2:0:0:0:9", true},
      {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
      {"2001:db8:1:2::1", "2001:db9:1:2::1", false},
      {"192.0.2.1", "192.0.2.2", false},
      {"::ffff:192.0.2.1", "::ffff:192.0.2.2", false},
      {"::ffff:192.0.2.1", "192.0.2.1", true},
  };
  const std::string right = "password=s3cret&name=x&score=1";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    SubmissionGate window(1);
    EXPECT_EQ(send(window, c.first, right), Verdict::Accept);
    EXPECT_EQ(send(window, c.second, right), c.shared ? Verdict::TooMany : Verdict::Accept);
    SubmissionGate brake(6);
    for (unsigned i = 0; i < kWrongPasswordsPerMinute; ++i)
      EXPECT_EQ(send(brake, c.first, "password=guess&name=x&score=1"), Verdict::Forbidden);
    EXPECT_EQ(send(brake, c.second, right), c.shared ? Verdict::TooMany : Verdict::Accept);
  }
}

TEST_F(Gate, RightPasswordsAreCountedPerAddressAndTable) {
  // With a limit of two: an accept, then a BadRequest, and the third is TooMany, so the malformed
  // submission used up a place. ZTextend7 has a count of its own, so it is still accepted.
  SubmissionGate gate(2);
  EXPECT_EQ(send(gate, "a", "password=s3cret&name=x&score=1"), Verdict::Accept);
  EXPECT_EQ(send(gate, "a", "password=s3cret&name=x&score=y"), Verdict::BadRequest);
  EXPECT_EQ(send(gate, "a", "password=s3cret&name=x&score=1"), Verdict::TooMany);
  Submission sub;
  EXPECT_EQ(gate.check("a", routeRequest("/members/orvane/ZTextend7.php?password=s3cret&name=x&score=1"), "s3cret", {},
                       t0, sub),
            Verdict::Accept);
  // With zero, fifty wrong guesses all stay Forbidden rather than TooMany, and the right password
  // is still accepted afterwards.
  SubmissionGate off(0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(send(off, "a", "password=guess&name=x&score=1"), Verdict::Forbidden);
  EXPECT_EQ(send(off, "a", "password=s3cret&name=x&score=1"), Verdict::Accept);
}
