// Dying, blowing the ship up on purpose, and coming back.
#include "core/GameContext.h"
#include "gameplay/NewGame.h"

namespace zen {

// Leaves a burst every 10 wave frames and an explosion with a zap every 20. It returns true once
// the wave frame reaches respawnFrame.
bool newGame::deathStep(GameContext& ctx) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  if (ctx.run.waveFrame() % 10 == 0) addBurst(ctx, p.x, p.y, 25, 255, 255, 255, Img::Blueflat);
  if (ctx.run.waveFrame() % 20 == 0) {
    addExplosion(ctx, p.x, p.y, 0.5f, kEmber.r, kEmber.g, kEmber.b);
    playZap(ctx);
  }
  return ctx.run.waveFrame() >= w.respawnFrame;
}

void newGame::startSuicide(GameContext& ctx) {
  WavePlay& w = *current;
  w.suicideActive = 1;
  // The suicide lasts 150 wave frames. suicideStep shows the "LIVES - 2" text 50 frames in, at
  // suicideEndFrame - 100.
  w.suicideEndFrame = ctx.run.waveFrame() + 150;
  addText(ctx, 100, static_cast<float>(ctx.screenHeight / 2), ctx.scaleX, "Suicide");
  ctx.playSound(SoundChannel::Event, Snd::Destroy11);
}

bool newGame::suicideStep(GameContext& ctx) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  if (ctx.run.waveFrame() % 10 == 0) addBurst(ctx, p.x, p.y, 25, 0, 255, 0, Img::Blueflat);
  if (ctx.run.waveFrame() % 20 == 0) {
    addExplosion(ctx, p.x, p.y, 0.5f, kEmber.r, kEmber.g, kEmber.b);
    playZap(ctx);
  }
  if (ctx.run.waveFrame() == w.suicideEndFrame - 100) addText(ctx, 130 * ctx.scaleX, endTextY(ctx), 1.25f, "LIVES - 2");
  return ctx.run.waveFrame() >= w.suicideEndFrame;
}

// Laser shots and invincibility are lost on every respawn. Only a death also resets triple shots,
// the counters, and the multiplier to 1 with 100 frames until its next step.
void newGame::respawnBegin(GameContext& ctx, bool afterDeath) {
  WavePlay& w = *current;
  warp->restart(ctx);  // also the warp frame
  ctx.playSound(SoundChannel::Warp, Snd::Warp);
  laserShots = 0;
  w.invincible = 0;
  if (afterDeath) {
    tripleShots = 0;
    multiplier = 1;
    nextMultiplierIn = 100;
    shotCount = 0;
    rescuedCount = 0;
    w.rescueCombo = 0;
  }
  // Back in the centre; the speed is kept.
  w.player->x = static_cast<float>(ctx.screenWidth / 2);
  w.player->y = static_cast<float>(ctx.screenHeight / 2);
  // The wave frame restarts after the warp, so volleyStep's 50-frame hold on firing applies again
  // after each respawn.
  ctx.run.restartWaveFrame();
  scatter(ctx, enemies);
}

void newGame::respawnEnd(GameContext&, bool afterDeath) {
  WavePlay& w = *current;
  w.shrapnels.clear();
  w.enemyShots.clear();
  w.bonuses.clear();
  // A death costs one life and a suicide two, matching the "LIVES - 2" text.
  lives -= afterDeath ? 1 : 2;
  playerDead = 0;
  if (!afterDeath) w.suicideActive = 0;
}

}  // namespace zen
