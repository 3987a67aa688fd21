/*
 * Sets up a game session and supplies the helpers that the frame steps share. Create loads all 50
 * embedded wave files and makes the backdrop, stream, warp burst and frame counter. reset returns
 * the per-game counters to a new game's values without touching those pieces. The add helpers
 * append effects to the running wave's lists, so they need current, which beginPlay sets.
 */
#include "gameplay/NewGame.h"

#include <algorithm>
#include <cstdio>

#include "core/EmbeddedFiles.h"
#include "core/GameContext.h"

namespace zen {

std::unique_ptr<newGame> newGame::Create(GameContext& ctx, int /*unused*/, int lives) {
  auto game = std::make_unique<newGame>();
  game->lives = lives;
  game->waves.reserve(50);
  for (int i = 1; i <= 50; ++i) {
    char name[32];
    // %02d gives two-digit names: wave 7 reads "Levels/w07.zt".
    std::snprintf(name, sizeof name, "Levels/w%02d.zt", i);
    game->waves.push_back(waveData::loadWave(openEmbedded(name)));
  }
  game->starfield = makeBackdropStarfield(ctx, 255, 0, 100);
  game->stream = std::make_shared<RadialStream>();
  game->warp = std::make_shared<WarpBurst>();
  game->fps = std::make_shared<FpsCounter>();
  game->fps->start(ctx);
  return game;
}

void newGame::reset(GameContext& ctx) {
  ctx.run.resetScore();
  shotCount = rescuedCount = wave = 0;
  lives = 4;
  multiplier = 1;
  nextMultiplierIn = 100;
  tripleShots = laserShots = 0;
  enemiesLeftAtClear = rescuesToLaser = 0;
  playerDead = 0;
  tripleDropCounter = oneUpDropCounter = scoreDropCounter = 0;
  coolAwarded = 0;
  demoMode = 0;
  raveMusicPlaying = technoMusicPlaying = 0;
  waveDisplay = 0;
  firstWave = 1;
}

void newGame::addText(GameContext& ctx, float x, float y, float scale, std::string message) {
  current->texts.push_back(text::Create(ctx, x, y, 1, scale, std::move(message)));
}

shrapnelBlast& newGame::addBurst(GameContext& ctx, float x, float y, int count, int r, int g, int b, Img image,
                                 bool scattered) {
  auto s = shrapnelBlast::Create(ctx, x, y, count, r, g, b, image);
  // The returned reference points into a blast owned by the wave's shrapnel list and stays usable
  // only while that list keeps it.
  if (scattered) s->scatterShards(ctx);
  current->shrapnels.push_back(s);
  return *s;
}

void newGame::addExplosion(GameContext& ctx, float x, float y, float size, int r, int g, int b) {
  current->explosions.push_back(explosion::Create(ctx, x, y, size, r, g, b));
}

void newGame::playZap(GameContext& ctx) {
  static constexpr Snd kZaps[4] = {Snd::Zap, Snd::Zap2, Snd::Zap3, Snd::Zappy};
  // Picks one of the four zap sounds with an index from 1 to 4, shifted to 0 to 3 for the array.
  ctx.playSound(SoundChannel::PlayerShot, kZaps[ctx.rng.intIn(1, 4) - 1]);
}

float newGame::endTextY(const GameContext& ctx) const {
  // Half the screen WIDTH places these texts where the game has always shown them; on a
  // display more than about twice as wide as high that falls below the bottom edge, so the
  // place is held 50 reference pixels above the bottom.
  const float y = static_cast<float>(ctx.screenWidth / 2) - 50 * ctx.scaleY;
  // With a 1280×480 screen and scaleY 1, half the width gives 590, which is past the 430 limit, so
  // 430 is used.
  return std::min(y, static_cast<float>(ctx.screenHeight) - 50 * ctx.scaleY);
}

void newGame::traceFrame(GameContext& ctx) const {
  TraceWriter& t = ctx.trace();
  // Nothing is written while tracing is off; player fields are written only while a wave with a
  // ship is running.
  if (!t.active()) return;
  t.sticky().set("screen", "game");
  JsonObject& f = t.frame();
  f.set("wave", wave).set("waveDisplay", waveDisplay).set("score", ctx.run.score()).set("lives", lives);
  f.set("multiplier", multiplier).set("enemies", static_cast<int>(enemies.size()));
  f.set("rescuables", static_cast<int>(rescuables.size()));
  if (current && current->player) {
    f.set("playerX", static_cast<double>(current->player->x)).set("playerY", static_cast<double>(current->player->y));
    f.set("playerShots", static_cast<int>(current->playerShots.size()));
  }
  f.set("playerDead", playerDead);
}

}  // namespace zen
