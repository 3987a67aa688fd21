#pragma once
// Splits a text into pieces at a separator and hands them out one by one.
#include <memory>
#include <string>
#include <vector>

namespace zen {

class Tokenizer {
 public:
  std::string source;
  std::vector<std::string> tokens;

  virtual ~Tokenizer() = default;
  static std::shared_ptr<Tokenizer> Create(const std::string& text);

  // Replaces the source; the pieces and the cursor stay as they are.
  virtual void setSource(const std::string& text);
  // n separators give n + 1 pieces (an empty text gives one empty piece); then rewinds.
  virtual void tokenize(const std::string& separator);
  virtual int tokenCount() const;
  // The piece at the cursor, then the cursor moves on; empty once every piece is used.
  virtual std::string nextToken();
  virtual void rewind();
  virtual int hasMore() const;
  virtual std::vector<std::string> toArray() const;
  virtual std::vector<std::string> split(const std::string& separator);

 private:
  std::size_t cursor_ = kNone;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

}  // namespace zen
