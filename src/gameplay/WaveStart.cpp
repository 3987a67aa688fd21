#include <algorithm>

#include "backdrop/ColourSet.h"
#include "core/GameContext.h"
#include "gameplay/NewGame.h"

namespace zen {

void newGame::beginWave(GameContext& ctx, int n) {
  n = std::clamp(n, 1, static_cast<int>(waves.size()));
  ctx.gfx.setFont(ctx.fontSmall);

  if (demoMode == 0) {
    // A running track is not restarted.
    if (n < 25 && raveMusicPlaying == 0 && ctx.settings.playsMusic()) {
      ctx.playMusic(Snd::Rave, 0.33f);
      raveMusicPlaying = 1;
      technoMusicPlaying = 0;
    } else if (n >= 25 && technoMusicPlaying == 0 && ctx.settings.playsMusic()) {
      ctx.playMusic(Snd::Techno, 0.5f);
      technoMusicPlaying = 1;
      raveMusicPlaying = 0;
    }
  }

  rescuables.clear();
  enemies.clear();
  wave = n;
  waveDisplay += 1;
  if (firstWave == 1) {
    firstWave = 0;
    waveDisplay = n;
  }

  waveData& wd = *waves[n - 1];
  if (wd.checkpoint > ctx.settings.highestWave) {
    ctx.settings.highestWave = wd.checkpoint;
    ctx.saveSettings();
  }

  coolAwarded = 0;
  // The record's lists are filled (figures first: hunters pick their targets from them) and
  // then handed over to the session, so a later visit to this wave spawns afresh.
  wd.waveRescuables.clear();
  wd.waveEnemies.clear();
  wd.spawnRescuables(ctx);
  wd.spawnEnemies(ctx);
  rescuables = std::move(wd.waveRescuables);
  enemies = std::move(wd.waveEnemies);
  wd.waveRescuables.clear();
  wd.waveEnemies.clear();

  if (n == 49 || n == 50) addBosses(ctx, n, enemies);

  rescuesToLaser = static_cast<int>(rescuables.size()) / 2 + 1;
  laserShots = 0;
  enemiesLeftAtClear = wd.invincibleCount;
  rescuableTotal = wd.rescuableCount;

  const BackdropColour c = chooseBackdropColour(ctx);
  starfield = makeBackdropStarfield(ctx, static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
  for (float& spin : starfieldSpin) spin = ctx.rng.realIn(-0.5, 0.5);

  stream->restart(ctx);
  warp->restart(ctx);
  ctx.playSound(SoundChannel::Warp, Snd::Warp);
}

void newGame::endWaveStart(GameContext& ctx) {
  ctx.run.restartWaveFrame();
  applyWaveTweaks(wave, enemies);  // hand-tuned fire rates of waves 29 and 33
}

void newGame::warpFrame(GameContext& ctx) {
  ctx.run.advanceWarpFrame();
  warp->frame(ctx);
  traceFrame(ctx);
}

void newGame::afterWarpFrame(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  g.setColour(0, 0, 0);
  g.setAlpha(0.4f);
  g.setBlend(kBlendAlpha);
  g.fillRect(0, 0, static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight));
  g.resetDrawState();
}

void newGame::endWarpIn(GameContext& ctx) {
  if (demoMode == 0) takeSuicideRequest(ctx);  // the ship could not act during the warp
}

}  // namespace zen
