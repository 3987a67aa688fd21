/*
 * Runs the name-entry screen. Each step draws the radial stream (when there is one), the spinning
 * starfield, the prompts and the name so far. It turns typed characters into name bytes and marks
 * the screen done on Return. afterFrame clears the frame and, once done, hands the submission to
 * the background requests and leaves.
 */
#include "scores/NameEntry.h"

#include <algorithm>

#include "backdrop/ColourSet.h"
#include "backdrop/RadialStream.h"
#include "backdrop/Starfield3D.h"
#include "core/GameContext.h"
#include "core/TextLayout.h"
#include "platform/KeyCodes.h"
#include "scores/ScoreProtocol.h"
#include "scores/ScoreService.h"

namespace zen {

namespace {

void drawCentred(GameContext& ctx, const std::string& text, float y) {
  ctx.gfx.drawText(text, centredByA(ctx, text) - 50.0f * ctx.scaleX, y);
}

}  // namespace

NameEntryScreen::NameEntryScreen(GameContext& ctx, OnlineScores& scores, RadialStream* stream, std::string tableName,
                                 int score)
    : scores_(scores), stream_(stream), tableName_(std::move(tableName)), score_(score) {
  // Keys hit before the screen opened are thrown away, so they cannot type into the name.
  ctx.input.flushKeys();
  ctx.trace().sticky().set("screen", "name-entry");
  const BackdropColour c = chooseBackdropColour(ctx);
  field_ = makeBackdropStarfield(ctx, static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
  // Each axis gets its own fixed spin for the life of the screen, drawn from [-0.5, 0.5].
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

  // The character read in the previous step is added now, one step late, and the queue is flushed
  // so at most one character lands per frame. After a Backspace, accept_ is false, so nothing is
  // added in the next step. The name stops at kMaxNameLength, which is 10 bytes.
  if (accept_ && name_.size() < kMaxNameLength && lastChar_ != 0) {
    name_.push_back(nameByte(lastChar_));
    input.flushKeys();
  }
  drawCentred(ctx, name_, 250 * ctx.scaleY);

  // Backspace wins over a typed character in the same step. It flushes the queue so that its own
  // control byte is never read as a character.
  if (input.keyHit(vk::Backspace) > 0) {
    if (!name_.empty()) name_.pop_back();
    accept_ = false;
    input.flushKeys();
  } else {
    const int typed = input.getChar();
    // Codes that isNameCharacter rejects become 0, and the append above skips 0.
    lastChar_ = isNameCharacter(typed) ? typed : 0;
    accept_ = true;
  }
  // Return is checked on its own, so a character read in this step is dropped when the screen
  // ends.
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
  // The screen does not wait for the network; it leaves in the same call.
  postSubmission(scores_, Submission{tableName_, name_, score_});
  if (ctx.trace().active())
    ctx.trace().event("scoreSubmitted", JsonObject().set("table", tableName_).set("name", name_).set("score", score_));
  return Next::leave();
}

}  // namespace zen
