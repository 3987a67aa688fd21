// Score tables as text: the last body line of a reply, the tokenizer and the cutting of an entry
// into its name and score columns.
// Input: first byte picks the separator length (0-7), then the separator, then the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scores/ScoreProtocol.h"
#include "scores/ScoreTable.h"
#include "scores/Tokenizer.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "score text fuzz: %s\n", what);
    std::abort();
  }
}

std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

void checkColumns(const std::string& entry) {
  zen::ScoreColumns c = zen::cutScoreEntry(entry);
  check(c.namePart.find_first_of("[]") == std::string::npos && c.scorePart.find_first_of("[]") == std::string::npos,
        "a column keeps a bracket");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t sepLength = std::min<size_t>(data[0] & 7, in.size());
  const std::string separator(in.substr(0, sepLength));
  const std::string text(in.substr(sepLength));

  // The reply: its last body line never holds a line break.
  const std::string body = zen::lastBodyLine(text);
  check(body.find_first_of("\r\n") == std::string::npos, "last body line holds a line break");

  auto t = zen::Tokenizer::Create("");
  t->setSource(text);
  t->tokenize(separator);
  check(t->tokenCount() == static_cast<int>(t->tokens.size()), "token count");
  check(t->tokenCount() >= 1, "no piece at all");
  // The pieces put back together give the text.
  std::string joined;
  for (size_t i = 0; i < t->tokens.size(); ++i) joined += (i ? separator : std::string()) + t->tokens[i];
  check(joined == text, "pieces do not rebuild the text");
  if (!separator.empty())
    for (const auto& piece : t->tokens)
      check(piece.find(separator) == std::string::npos, "a piece holds the separator");
  // Handed out in order, then nothing.
  for (size_t i = 0; i < t->tokens.size(); ++i) {
    check(t->hasMore() == 1, "hasMore ends early");
    check(t->nextToken() == t->tokens[i], "pieces out of order");
  }
  check(t->hasMore() == 0 && t->nextToken().empty(), "a piece after the last");
  t->rewind();
  check(t->split(separator) == t->toArray(), "split differs from the pieces");

  // What the scores menu shows for the body of such a reply.
  t->setSource(body);
  t->tokenize("<br>");
  for (const auto& entry : t->tokens) checkColumns(entry);
  checkColumns(text);

  // A well-formed entry shows its name and its score.
  std::string name, score;
  for (char c : text.substr(0, 10))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  score = std::to_string(text.size() * 7919);
  zen::ScoreColumns c = zen::cutScoreEntry("[" + name + "][" + score + "]");
  check(trim(c.namePart) == name && trim(c.scorePart) == score, "well-formed entry cut wrongly");
  return 0;
}
