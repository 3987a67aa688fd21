#pragma once
// The name entry after a game and the submission of the score to the world table.
#include <memory>
#include <string>
#include <string_view>

#include "core/Screen.h"

#include "scores/ScoreTable.h"

namespace zen {

struct GameContext;
class RadialStream;
class starfield3D;

inline constexpr std::size_t kMaxNameLength = 10;

// Percent-encoding of a query value: ASCII letters, digits and "-._~" stay, every other byte
// becomes "%" and two upper-case hex digits.
std::string percentEncode(std::string_view bytes);

// "/members/orvane/<table>.php?password=..&name=..&score=.." as one HTTP/1.0 GET request.
std::string submissionRequest(std::string_view host, std::string_view password, std::string_view tableName,
                              std::string_view name, int score);

// Whether a typed character may enter a name: printable Latin-1, never a control byte (a held
// Backspace or Return also reaches the typed-character queue).
inline bool isNameCharacter(int code) { return (code >= 32 && code < 127) || (code >= 160 && code < 256); }

// What the name-entry screen does with one character code: one byte, its code modulo 256.
inline char nameByte(int code) { return static_cast<char>(static_cast<unsigned>(code) & 0xFFu); }

// What an answer with this status (0: none that reads as HTTP) proves about a submission.
Delivery deliveryOfAnswer(int status);

// Sends the score: first a fetch request for the Arcade table is opened (its reply is never read),
// then the submission is sent and its answer awaited; both within the request limits. Nothing is
// sent without a configured server. Waits for the network: off the frame thread.
Delivery sendSubmission(const ScoreServerConfig& config, const net::Limits& limits, const Submission& submission);
Delivery submitScore(const OnlineScores& scores, const std::string& tableName, const std::string& name, int score);

// The name-entry screen: frames until Return, then the submission goes to the background
// requests and the screen leaves at once. `stream` is the run's radial star stream (may be null:
// then the specks are not drawn).
class NameEntryScreen : public Screen {
 public:
  NameEntryScreen(GameContext& ctx, OnlineScores& scores, RadialStream* stream, std::string tableName, int score);

  Next step(GameContext& ctx) override;
  Next afterFrame(GameContext& ctx) override;

 private:
  OnlineScores& scores_;
  RadialStream* stream_;
  std::string tableName_;
  int score_;
  std::shared_ptr<starfield3D> field_;
  float spinX_ = 0, spinY_ = 0, spinZ_ = 0;
  std::string name_;
  int lastChar_ = 0;
  bool accept_ = true;
  bool done_ = false;  // Return was hit
};

}  // namespace zen
