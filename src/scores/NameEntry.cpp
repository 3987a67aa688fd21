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

void nameEntry(GameContext& ctx, OnlineScores& scores, RadialStream* stream, const std::string& tableName, int score) {
  Input& input = ctx.input;
  Graphics& gfx = ctx.gfx;
  input.flushKeys();
  ctx.trace().sticky().set("screen", "name-entry");
  std::string name;
  int lastChar = 0;
  bool accept = true;

  const BackdropColour c = chooseBackdropColour(ctx);
  auto field = makeBackdropStarfield(ctx, static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
  const float spinX = ctx.rng.realIn(-0.5, 0.5);
  const float spinY = ctx.rng.realIn(-0.5, 0.5);
  const float spinZ = ctx.rng.realIn(-0.5, 0.5);

  for (bool done = false; !done;) {
    if (stream) stream->frame(ctx);
    field->rotate(spinX, spinY, spinZ);
    field->draw(ctx, ctx.focalX, ctx.focalY, ctx.screenWidth, ctx.screenHeight);
    gfx.resetDrawState();

    gfx.setScale(ctx.scaleX, ctx.scaleY);
    gfx.setColour(255, 255, 255);
    drawCentred(ctx, "Nice One,", 50 * ctx.scaleY);
    drawCentred(ctx, "Enter Your Name", 150 * ctx.scaleY);
    drawCentred(ctx, "Press Return To Confirm", 350 * ctx.scaleY);

    if (accept && name.size() < kMaxNameLength && lastChar != 0) {
      name.push_back(nameByte(lastChar));
      input.flushKeys();
    }
    drawCentred(ctx, name, 250 * ctx.scaleY);

    if (input.keyHit(vk::Backspace) > 0) {
      if (!name.empty()) name.pop_back();
      accept = false;
      input.flushKeys();
    } else {
      const int typed = input.getChar();
      lastChar = isNameCharacter(typed) ? typed : 0;
      accept = true;
    }
    if (input.keyHit(vk::Return) > 0) {
      input.flushKeys();
      done = true;
    }
    if (ctx.trace().active()) ctx.trace().frame().set("nameEntry", name);
    // Paced at 60 frames per second whatever turbo mode says.
    ctx.endFrame(true);
    gfx.clear();
  }
  postSubmission(scores, Submission{tableName, name, score});
  if (ctx.trace().active())
    ctx.trace().event("scoreSubmitted", JsonObject().set("table", tableName).set("name", name).set("score", score));
}

}  // namespace zen
