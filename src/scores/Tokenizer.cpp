/*
 * Holds a source text, cuts it at a separator into a vector of pieces and walks those pieces with
 * a cursor, where kNone marks a cursor with nothing left. setSource only stores the text, so
 * tokenize must follow before the pieces change.
 */
#include "scores/Tokenizer.h"

namespace zen {

std::shared_ptr<Tokenizer> Tokenizer::Create(const std::string& text) {
  auto t = std::make_shared<Tokenizer>();
  t->source = text;
  return t;
}

void Tokenizer::setSource(const std::string& text) { source = text; }

void Tokenizer::tokenize(const std::string& separator) {
  tokens.clear();
  const std::size_t length = source.size();
  const std::size_t sepLength = separator.size();
  std::size_t start = 0;  // one past the last separator
  if (sepLength > 0) {
    // After a match, i jumps past the separator so matches never overlap; for example,
    // "a<br>b<br>" split at "<br>" gives "a", "b" and a final empty piece.
    for (std::size_t i = 0; i + sepLength <= length; ++i) {
      if (source.compare(i, sepLength, separator) == 0) {
        tokens.push_back(source.substr(start, i - start));
        i += sepLength - 1;
        start = i + 1;
      }
    }
  }
  tokens.push_back(source.substr(start));
  rewind();
}

int Tokenizer::tokenCount() const { return static_cast<int>(tokens.size()); }

std::string Tokenizer::nextToken() {
  // kNone also ends the walk once the last piece has been handed out, so hasMore turns false right
  // after it.
  if (cursor_ == kNone || cursor_ >= tokens.size()) {
    cursor_ = kNone;
    return {};
  }
  std::string piece = tokens[cursor_];
  ++cursor_;
  if (cursor_ >= tokens.size()) cursor_ = kNone;
  return piece;
}

void Tokenizer::rewind() { cursor_ = tokens.empty() ? kNone : 0; }

int Tokenizer::hasMore() const { return cursor_ != kNone && cursor_ < tokens.size() ? 1 : 0; }

std::vector<std::string> Tokenizer::toArray() const { return tokens; }

std::vector<std::string> Tokenizer::split(const std::string& separator) {
  tokenize(separator);
  return toArray();
}

}  // namespace zen
