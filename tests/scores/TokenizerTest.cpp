#include <gtest/gtest.h>

#include "scores/Tokenizer.h"

namespace zen {
namespace {

using Pieces = std::vector<std::string>;

TEST(Tokenizer, SplitsIntoOneMorePieceThanSeparators) {
  struct Case {
    std::string source, separator;
    Pieces want;
  };
  // One case a line.
  // clang-format off
  const Case cases[] = {
      {"a<br>b<br>", "<br>", {"a", "b", ""}},
      {"", "<br>", {""}},
      {"[ACE][950]", "<br>", {"[ACE][950]"}},
      {"<br><br>", "<br>", {"", "", ""}},
      {"x<br", "<br>", {"x<br"}},
      {"<br<br>>", "<br>", {"<br", ">"}},
      {"a,b,,c", ",", {"a", "b", "", "c"}},
      {"aaa", "aa", {"", "a"}},  // the scan goes on after a separator, not inside it
  };
  // clang-format on
  for (const auto& c : cases) {
    auto t = Tokenizer::Create(c.source);
    t->tokenize(c.separator);
    EXPECT_EQ(t->toArray(), c.want) << c.source;
    EXPECT_EQ(t->tokenCount(), static_cast<int>(c.want.size()));
  }
}

TEST(Tokenizer, CursorHandsOutPiecesThenEmptyAndRewinds) {
  auto t = Tokenizer::Create("a<br>b");
  EXPECT_EQ(t->hasMore(), 0);  // nothing split yet
  EXPECT_EQ(t->nextToken(), "");
  t->tokenize("<br>");
  EXPECT_EQ(t->hasMore(), 1);
  EXPECT_EQ(t->nextToken(), "a");
  EXPECT_EQ(t->nextToken(), "b");
  EXPECT_EQ(t->hasMore(), 0);
  EXPECT_EQ(t->nextToken(), "");
  t->rewind();
  EXPECT_EQ(t->nextToken(), "a");

  // A new source alone changes neither the pieces nor the cursor.
  t->setSource("x<br>y<br>z");
  EXPECT_EQ(t->nextToken(), "b");
  EXPECT_EQ(t->split("<br>"), (Pieces{"x", "y", "z"}));
  EXPECT_EQ(t->nextToken(), "x");
}

}  // namespace
}  // namespace zen
