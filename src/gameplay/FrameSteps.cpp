// The in-game frame: every step in its fixed order.
#include <string>

#include "core/GameContext.h"
#include "core/ListWalk.h"
#include "core/Screen.h"
#include "core/TextLayout.h"
#include "gameplay/Hud.h"
#include "gameplay/NewGame.h"
#include "platform/KeyCodes.h"

namespace zen {
namespace {

bool isCountdownWave(int wave) { return wave == 11 || wave == 21 || wave == 31 || wave == 41; }

// Update, draw (also the one that has just finished), remove when done.
template <typename List>
void updateRemoveDraw(GameContext& ctx, List& list) {
  walkRemoving(list, [&](auto& item) {
    const bool done = item.update(ctx) == 1;
    item.draw(ctx);
    return done;
  });
}

}  // namespace

void newGame::beginPlay(GameContext& ctx) {
  current = std::make_unique<WavePlay>();
  current->player = playerObject::Create(ctx);
  current->waveEndCountdown = isCountdownWave(wave) ? 1000 : 250;
  ctx.playSound(SoundChannel::Event, Snd::Rezin, 0.5f);
}

bool newGame::beginPlayFrame(GameContext& ctx) {
  WavePlay& w = *current;
  // 1-2: bookkeeping; the pause menu asked for last frame opens now.
  w.pauseGuard += 1;
  if (demoMode) w.demoFrames += 1;
  w.frameScore = 0;
  if (!w.pauseRequested) return false;
  if (ctx.settings.playsMusic()) ctx.audio.pause(SoundChannel::Music);
  return true;
}

void newGame::resumeFromPause(GameContext& ctx, int result) {
  if (result == kExitToMenu) lives = -1;
  if (demoMode == 0) takeSuicideRequest(ctx);  // pressed in the menu: not a request to the game
  current->pauseRequested = 0;
  if (ctx.settings.playsMusic()) ctx.audio.resume(SoundChannel::Music);
}

void newGame::drawPlayFrame(GameContext& ctx) {
  WavePlay& w = *current;
  Graphics& g = ctx.gfx;

  // 3: warp burst.
  if (ctx.run.warpFrame() < 150) {
    ctx.run.advanceWarpFrame();
    warp->frame(ctx);
  }

  // 4-7: start-of-wave sparkles and texts.
  if (ctx.run.waveFrame() < 5) spawnSparkles(ctx);
  waveTexts(ctx);
  ctx.run.advanceWaveFrame();

  // 8-10: backdrop, HUD, explosions and shrapnel.
  drawBackdrop(ctx);
  drawHud(ctx, waveDisplay, nextMultiplierIn, lives, multiplier);
  if (ctx.settings.fpsCounterOn == 1) fps->drawFrameRate(ctx);
  updateEffects(ctx);

  // 11: every enemy, in list order. Enemies released during the walk take their turn too.
  for (size_t i = 0; i < enemies.size();) {
    auto e = enemies[i];
    enemyPass(ctx, e);
    if (i < enemies.size() && enemies[i] == e) ++i;
  }

  // 12-18: shots, figures, the volley, pickups, the ship, texts.
  enemyShotsStep(ctx);
  rescuablesStep(ctx);
  volleyStep(ctx);
  playerShotsStep(ctx);
  bonusesStep(ctx);
  controlsStep(ctx);
  g.resetDrawState();
  textsStep(ctx);

  // 19: Escape, or the window losing focus / a controller going away, opens the pause menu next frame.
  if (ctx.input.keyHit(vk::Escape) > 0) w.pauseRequested = 1;
  if (ctx.input.takePauseRequest()) w.pauseRequested = 1;

  multiplierStep(ctx);
  traceFrame(ctx);
}

bool newGame::afterPlayPicture(GameContext& ctx) {
  WavePlay& w = *current;
  Graphics& g = ctx.gfx;
  // Never cleared: the last picture is darkened, so everything that moves leaves a trail.
  g.setColour(0, 0, 0);
  g.setAlpha(0.4f);
  g.setBlend(kBlendAlpha);
  g.fillRect(0, 0, static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight));
  g.resetDrawState();

  // 22-26: clear test, end of wave, demo, scoring.
  invincibilityTrail(ctx);
  clearTest(ctx);
  if (w.waveCleared) endOfWaveStep(ctx);
  if (demoOver(ctx)) return true;
  ctx.run.addPoints(w.frameScore * multiplier * ctx.run.difficulty());
  return false;
}

void newGame::spawnSparkles(GameContext& ctx) {
  for (const auto& e : enemies) {
    if (e->kind == kind::circler) continue;
    const bool drawn = e->kind == kind::skimmer || e->kind == kind::orbitGrunt;
    addBurst(ctx, drawn ? e->drawX : e->x, drawn ? e->drawY : e->y, 10, 255, 255, 255, Img::Star, true);
  }
}

void newGame::waveTexts(GameContext& ctx) {
  WavePlay& w = *current;
  if (ctx.run.waveFrame() == 25) {
    for (const auto& r : rescuables) addText(ctx, r->x, r->y, 0.4f, "Help!");
    addText(ctx, 100, static_cast<float>(ctx.screenHeight / 2), ctx.scaleX, "Wave " + std::to_string(wave));
  }
  // The countdown waves show 10, 9, ..., 1 every 100 frames.
  if (isCountdownWave(wave) && w.waveEndCountdown % 100 == 0) {
    addText(ctx, static_cast<float>(ctx.screenWidth / 2), 50 * ctx.scaleY, ctx.scaleX,
            std::to_string(w.waveEndCountdown / 100));
  }
}

void newGame::drawBackdrop(GameContext& ctx) {
  stream->frame(ctx);
  starfield->rotate(starfieldSpin[0], starfieldSpin[1], starfieldSpin[2]);
  starfield->draw(ctx, ctx.focalX, ctx.focalY, ctx.screenWidth, ctx.screenHeight);
  ctx.gfx.resetDrawState();
}

void newGame::updateEffects(GameContext& ctx) {
  updateRemoveDraw(ctx, current->explosions);
  updateRemoveDraw(ctx, current->shrapnels);
  ctx.gfx.resetDrawState();
}

void newGame::textsStep(GameContext& ctx) { updateRemoveDraw(ctx, current->texts); }

bool newGame::demoOver(GameContext& ctx) {
  WavePlay& w = *current;
  if (w.demoFrames >= 500) return true;
  if (!demoMode) return false;
  Graphics& g = ctx.gfx;
  g.setColour(255, 255, 255);
  g.setScale(ctx.scaleX, ctx.scaleY);
  g.drawText("Click Mouse To Start", centredByA(ctx, "Click Mouse To Start") - 50 * ctx.scaleX,
             static_cast<float>(ctx.screenHeight / 2));
  const int left = ctx.input.mouseHit(1), right = ctx.input.mouseHit(2);
  return left > 0 || right > 0;
}

}  // namespace zen
