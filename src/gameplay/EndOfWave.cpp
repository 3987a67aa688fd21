// From the clear of a wave to its end.
#include <string>

#include "core/GameContext.h"
#include "gameplay/NewGame.h"
#include "gameplay/Scoring.h"

namespace zen {

void newGame::invincibilityTrail(GameContext& ctx) {
  WavePlay& w = *current;
  // The trail shows only while the player is invincible and the countdown is still at 250 or more.
  // Even frames give a pink burst; odd frames that are multiples of 5, such as 15 or 25, give a
  // green one.
  if (!w.invincible || w.waveEndCountdown < 250) return;
  const playerObject& p = *w.player;
  if (ctx.run.waveFrame() % 2 == 0)
    addBurst(ctx, p.x, p.y, 25, 255, 0, 100, Img::Blueflat);
  else if (ctx.run.waveFrame() % 5 == 0)
    addBurst(ctx, p.x, p.y, 25, 0, 255, 0, Img::Blueflat);
}

void newGame::clearTest(GameContext& ctx) {
  WavePlay& w = *current;
  const bool allRescued = w.rescueCombo == rescuableTotal;
  // The wave counts as cleared when the enemies are down to enemiesLeftAtClear, or when every
  // figure is rescued outside wave 50. The sounds play only on the first clearing frame.
  if (!(static_cast<int>(enemies.size()) == enemiesLeftAtClear || (allRescued && wave != 50))) return;
  if (!w.waveCleared) {
    ctx.playSound(SoundChannel::Jingle, Snd::Complete, 1.0f, 0.85f);
    ctx.playSound(SoundChannel::Event, Snd::Endnoise);
  }
  // Every figure rescued without a death: the enemies still about are scored.
  if (allRescued && coolAwarded == 0) {
    for (const auto& e : enemies) {
      const int points = scoreValue(e->kind * multiplier) * ctx.run.difficulty();
      w.frameScore += points;
      addText(ctx, e->x, e->y, 0.4f, std::to_string(points));
    }
    // coolAwarded keeps this bonus to one award however many frames the clear test passes.
    coolAwarded = 1;
    addText(ctx, w.player->x, w.player->y, 1, "COOL!!");
  }
  w.waveCleared = 1;
  w.invincible = 1;
}

void newGame::endOfWaveStep(GameContext& ctx) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  const int c = --w.waveEndCountdown;
  if (c == 150) {
    addText(ctx, 100 * ctx.scaleX, endTextY(ctx), 1.25f, "Shot " + std::to_string(shotCount) + "x100");
    w.frameScore += shotCount * 100;
  }
  if (c == 100) {
    addText(ctx, 130 * ctx.scaleX, endTextY(ctx), 1.25f, "Collected " + std::to_string(rescuedCount) + "x100");
    w.frameScore += rescuedCount * 100;
  }
  if (c == 50) addText(ctx, 100 * ctx.scaleX, endTextY(ctx), 1.25f, "Nice One!");
  // Below 249, any enemy shots burst into embers and are cleared, every frame.
  if (c < 249) {
    for (const auto& b : w.enemyShots) addExplosion(ctx, b->x, b->y, 0.2f, kEmber.r, kEmber.g, kEmber.b);
    w.enemyShots.clear();
  }
  if (c >= 200) {
    // Enemies spark green on every fifth frame, at c = 246, 241 and so on, until c = 200 blows
    // them all up and removes them.
    if (c % 5 == 1) {
      for (const auto& e : enemies) {
        const bool drawn = e->kind == kind::circler || e->kind == kind::skimmer;
        addBurst(ctx, drawn ? e->drawX : e->x, drawn ? e->drawY : e->y, 10, 0, 200, 0, Img::Star);
      }
    }
    if (c == 200) {
      for (const auto& e : enemies) addExplosion(ctx, e->x, e->y, 1, kEmber.r, kEmber.g, kEmber.b);
      enemies.clear();
      ctx.playSound(SoundChannel::Event, Snd::Endnoise);
    }
  }
  if (c % 2 == 1)
    addBurst(ctx, p.x, p.y, 25, 255, 0, 100, Img::Star);
  else
    addBurst(ctx, p.x, p.y, 25, 255, 255, 255, Img::Star);
  // At 0 the wave is over; until then the player's bursts alternate pink and white.
  if (c <= 0) w.waveOver = 1;
}

}  // namespace zen
