#include "scores/NameEntry.h"

#include <algorithm>

#include "backdrop/ColourSet.h"
#include "backdrop/RadialStream.h"
#include "backdrop/Starfield3D.h"
#include "core/GameContext.h"
#include "core/TextLayout.h"
#include "platform/KeyCodes.h"
#include "scores/ScoreService.h"

namespace zen {

namespace {

void drawCentred(GameContext& ctx, const std::string& text, float y) {
  ctx.gfx.drawText(text, centredByA(ctx, text) - 50.0f * ctx.scaleX, y);
}

}  // namespace

std::string percentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string submissionRequest(std::string_view host, std::string_view password, std::string_view tableName,
                              std::string_view name, int score) {
  std::string path = scoreTablePath(tableName);
  path += "?password=" + percentEncode(password);
  path += "&name=" + percentEncode(name);
  path += "&score=" + percentEncode(std::to_string(score));
  return httpGetRequest(host, path);
}

Delivery deliveryOfAnswer(int status) {
  switch (status) {
    case 408:  // the request did not arrive whole
    case 429:  // over the rate
    case 503:  // busy, or its storage is down
    // A proxy that could not get through. In principle also a server that died between storing
    // and answering; in practice a restart, which would otherwise lose every score sent meanwhile.
    case 502:
      return Delivery::NotStored;
  }
  if (status >= 200 && status < 300) return Delivery::Answered;
  // Redirected or refused as it stands: sent again, it would be again.
  if (status >= 300 && status < 500) return Delivery::Answered;
  // No answer, or one that cannot say: a proxy's time-out (504) may come after the server stored
  // it, and any other server error may come from past the store.
  return Delivery::NoAnswer;
}

Delivery sendSubmission(const ScoreServerConfig& cfg, const net::Limits& givenLimits, const Submission& s) {
  if (!cfg.hasServer()) return Delivery::NotSent;
  const auto start = net::TcpStream::Clock::now();
  const auto deadline = start + givenLimits.totalTimeout;

  // The fetch request goes first so the server sees the requests in their usual order; its reply
  // is never read, so it costs no more than its connect time.
  net::TcpStream fetch;
  if (!fetch.open(cfg.endpoint, givenLimits)) return Delivery::NotSent;
  fetch.writeAll(httpGetRequest(cfg.scoreServerHost, scoreTablePath(scoreTableName(ScoreTable::Arcade))));

  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - net::TcpStream::Clock::now());
  if (left.count() <= 0) return Delivery::NotSent;
  net::Limits limits = givenLimits;
  limits.totalTimeout = left;
  limits.connectTimeout = std::min(limits.connectTimeout, left);
  limits.maxReplyBytes = std::min(limits.maxReplyBytes, kMaxScoreReplyBytes);  // only its status is read
  net::TcpStream submit;
  if (!submit.open(cfg.endpoint, limits) ||
      !submit.writeAll(submissionRequest(cfg.scoreServerHost, cfg.scoreServerPassword, s.table, s.name, s.score)))
    return Delivery::NotSent;
  // Waiting for the answer tells whether the server dealt with the request.
  return deliveryOfAnswer(replyStatus(submit.readRest()));
}

Delivery submitScore(const OnlineScores& scores, const std::string& tableName, const std::string& name, int score) {
  return sendSubmission(scores.config, scores.limits, Submission{tableName, name, score});
}

NameEntryScreen::NameEntryScreen(GameContext& ctx, OnlineScores& scores, RadialStream* stream, std::string tableName,
                                 int score)
    : scores_(scores), stream_(stream), tableName_(std::move(tableName)), score_(score) {
  ctx.input.flushKeys();
  ctx.trace().sticky().set("screen", "name-entry");
  const BackdropColour c = chooseBackdropColour(ctx);
  field_ = makeBackdropStarfield(ctx, static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
  spinX_ = ctx.rng.realIn(-0.5, 0.5);
  spinY_ = ctx.rng.realIn(-0.5, 0.5);
  spinZ_ = ctx.rng.realIn(-0.5, 0.5);
}

Next NameEntryScreen::step(GameContext& ctx) {
  Input& input = ctx.input;
  Graphics& gfx = ctx.gfx;
  if (stream_) stream_->frame(ctx);
  field_->rotate(spinX_, spinY_, spinZ_);
  field_->draw(ctx, ctx.focalX, ctx.focalY, ctx.screenWidth, ctx.screenHeight);
  gfx.resetDrawState();

  gfx.setScale(ctx.scaleX, ctx.scaleY);
  gfx.setColour(255, 255, 255);
  drawCentred(ctx, "Nice One,", 50 * ctx.scaleY);
  drawCentred(ctx, "Enter Your Name", 150 * ctx.scaleY);
  drawCentred(ctx, "Press Return To Confirm", 350 * ctx.scaleY);

  if (accept_ && name_.size() < kMaxNameLength && lastChar_ != 0) {
    name_.push_back(nameByte(lastChar_));
    input.flushKeys();
  }
  drawCentred(ctx, name_, 250 * ctx.scaleY);

  if (input.keyHit(vk::Backspace) > 0) {
    if (!name_.empty()) name_.pop_back();
    accept_ = false;
    input.flushKeys();
  } else {
    const int typed = input.getChar();
    lastChar_ = isNameCharacter(typed) ? typed : 0;
    accept_ = true;
  }
  if (input.keyHit(vk::Return) > 0) {
    input.flushKeys();
    done_ = true;
  }
  if (ctx.trace().active()) ctx.trace().frame().set("nameEntry", name_);
  // Paced at 60 frames per second whatever turbo mode says.
  return Next::present(true);
}

Next NameEntryScreen::afterFrame(GameContext& ctx) {
  ctx.gfx.clear();
  if (!done_) return Next::stay();
  postSubmission(scores_, Submission{tableName_, name_, score_});
  if (ctx.trace().active())
    ctx.trace().event("scoreSubmitted", JsonObject().set("table", tableName_).set("name", name_).set("score", score_));
  return Next::leave();
}

}  // namespace zen
