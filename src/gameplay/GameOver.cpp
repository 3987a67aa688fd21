#include "core/GameContext.h"
#include "core/ScoreTables.h"
#include "core/TextLayout.h"
#include "gameplay/Hud.h"
#include "gameplay/NewGame.h"

namespace zen {

void newGame::beginGameOver(GameContext& ctx) {
  JsonObject details;
  details.set("score", ctx.run.score()).set("wave", wave);
  ctx.trace().event("gameOver", details);
  if (ctx.settings.playsSounds()) {
    for (int c = 0; c < kChannelCount; ++c) ctx.audio.stop(c);  // the music too
    ctx.playSound(SoundChannel::Jingle, Snd::Gover);
  }
}

void newGame::gameOverFrame(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  g.resetDrawState();
  drawHud(ctx, wave, nextMultiplierIn, lives, multiplier);  // the real wave number, not the shown one
  g.setScale(ctx.scaleX, ctx.scaleY);
  g.setColour(255, 255, 255);
  g.drawText("Game Over", centredByA(ctx, "Game Over") - 50 * ctx.scaleX, static_cast<float>(ctx.screenHeight / 2));
  traceFrame(ctx);
}

std::optional<std::string> newGame::gameOverTable(const GameContext& ctx) const {
  // A demonstration left through the pause menu has no score of its own to submit: the mode
  // flags and the score still belong to the last real game.
  if (demoMode) return std::nullopt;
  if (ctx.run.mode() == GameMode::Arcade) return std::string(scoreTableName(ScoreTable::Arcade));
  if (ctx.run.mode() == GameMode::Extend) return std::string(scoreTableName(ScoreTable::Extend));
  return std::nullopt;
}

}  // namespace zen
