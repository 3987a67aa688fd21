// Each enemy's turn in the frame, and what happens when a shot hits it.
#include <algorithm>
#include <string>

#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/NewGame.h"
#include "gameplay/Scoring.h"

namespace zen {
namespace {

// Large kinds are scored and shattered at their drawn position rather than at their anchor.
bool isLarge(int k) { return k == kind::circler || k == kind::skimmer || k == kind::twinBoss || k == kind::bigBoss; }

// Removes the first matching element; an item not in the list leaves it unchanged, so removing the
// same shot a second time does nothing.
template <typename List, typename T>
void removeFrom(List& list, const T& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// Draws one enemy. While the player lives, it then moves the enemy, keeps it 5 pixels inside the
// screen, lets it hunt and spawn, and checks whether it rammed the player. Last, it tests the
// player's shots against it.
void newGame::enemyPass(GameContext& ctx, const std::shared_ptr<enemy>& e) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  e->draw(ctx);

  // Boss trails.
  if (e->kind == kind::twinBoss && ctx.run.waveFrame() % 10 == 0) {
    addBurst(ctx, e->drawX, e->drawY, 3, 255, 255, 255, Img::Boss49);
  }
  if (e->kind == kind::bigBoss && ctx.run.waveFrame() % 5 == 0) {
    addBurst(ctx, e->drawX, e->drawY, 3, 255, 255, 255, Img::BigBoss).life = 1.5f;
  }

  // Enemies stand still while the player is dead or blowing itself up.
  if (alive()) {
    e->update(ctx, p.x, p.y, w.enemyShots);
    e->separate(ctx, enemies, p.x, p.y);
    e->x = std::clamp(e->x, 5.0f, static_cast<float>(ctx.screenWidth - 5));
    e->y = std::clamp(e->y, 5.0f, static_cast<float>(ctx.screenHeight - 5));

    const size_t figures = rescuables.size();
    e->hunt(ctx, rescuables, p.x, p.y);
    // A figure taken by this hunter this frame leaves a green mine at the hunter's position.
    if (rescuables.size() < figures) {
      if (auto mine = enemy::greenMine(ctx, e->x, e->y, e->mineSpeed)) enemies.push_back(mine);
    }
    if (e->generatorTick(ctx) == 1) {
      if (auto child = e->releaseChild(ctx)) enemies.push_back(child);
      addBurst(ctx, e->x, e->y, 25, 255, 255, 255, Img::Star);
    }
    // A launcher's mine counts only once the wave has run 100 frames.
    if (e->launcherTick(ctx) == 1 && ctx.run.waveFrame() > 100) {
      if (auto mine = enemy::greenMine(ctx, e->x, e->y, e->mineSpeed)) enemies.push_back(mine);
      ctx.playSound(SoundChannel::Explosion, Snd::Explosion2);
    }
    // The player's contact box is 10 scaled pixels square around its position.
    if (e->touchesRect(ctx, p.x - 5 * ctx.scaleX, p.y - 5 * ctx.scaleY, 10 * ctx.scaleX, 10 * ctx.scaleY) != 0) {
      if (!w.invincible && !demoMode) death(ctx);
      // An invincible enemy survives the collision; any other is shattered and removed, its shards
      // drifting away from the player.
      if (e->kind != kind::invincible) {
        addExplosion(ctx, e->x, e->y, 0.1f, kEmber.r, kEmber.g, kEmber.b);
        shrapnelBlast& s = addBurst(ctx, e->x, e->y, 50, 255, 255, 255, Img::Shrap);
        s.driftX = e->x < p.x ? -0.3f : 0.3f;
        s.driftY = e->y < p.y ? -0.3f : 0.3f;
        removeFrom(enemies, e);
      }
    }
  }

  // The player's shots, also while the player is dead and for an enemy that just rammed it.
  // Once a shot destroys it the enemy is gone: the rest of the frame's shots pass it by, so one
  // kill is scored once however many shots reach it together.
  for (size_t i = 0; i < w.playerShots.size();) {
    auto b = w.playerShots[i];
    // hit may remove the shot from the list. The index therefore moves on only when the same shot
    // is still there; otherwise the next shot has already slid into place.
    if (e->hitByRect(ctx, b->x - 10, b->y - 10, 20, 20) == 1 && hit(ctx, e, b)) break;
    if (i < w.playerShots.size() && w.playerShots[i] == b) ++i;
  }
}

bool newGame::hit(GameContext& ctx, const std::shared_ptr<enemy>& e, const std::shared_ptr<bullet2>& b) {
  WavePlay& w = *current;
  const int k = e->kind;
  const bool large = isLarge(k);
  const float px = large ? e->drawX : e->x, py = large ? e->drawY : e->y;
  const int d = ctx.run.difficulty();

  e->recoil(ctx);
  if (k != kind::invincible) nextMultiplierIn -= 1;
  // Without laser shots a shot stops at its first hit; with them it flies on, except into an
  // invincible enemy.
  if (laserShots == 0) removeFrom(w.playerShots, b);
  e->hitPoints -= 1;
  if (k == kind::invincible) removeFrom(w.playerShots, b);  // laser shots do not pass it

  const bool destroyed = e->hitPoints < 1;
  if (destroyed) {
    shotCount += 1;
    w.frameScore += scoreValue(k * multiplier) * d;  // indexed by kind x multiplier, as designed
    scoreDropCounter += 1;
    oneUpDropCounter += 1;
    // With d=1 this is one draw out of 0..80; a higher difficulty makes an invincibility drop
    // rarer.
    if (ctx.rng.intIn(0, 80 * d) == 20) dropBonus(ctx, px, py, BonusKind::Invincibility);
    if (ctx.rng.intIn(0, 10) == 10) tripleDropCounter += 1;
    if (!large) {
      if (k == kind::shuriken || k == kind::spawnedGrunt || (k == kind::grunt && e->image == Img::BaddieBullet)) {
        tripleDropCounter += 1;
      }
      if (k == kind::threeWay || k == kind::tripleRing)
        dropBonus(ctx, px, py, tripleShots == 0 ? BonusKind::TripleShots : BonusKind::Score);
      if (k == kind::spinner) dropBonus(ctx, px, py, BonusKind::ExtraLife);
    }
    // With d=2 a score pickup drops on every 40th kill and an extra life on every 140th.
    if (scoreDropCounter >= 20 * d) {
      scoreDropCounter = 0;
      dropBonus(ctx, px, py, BonusKind::Score);
    }
    if (oneUpDropCounter >= 70 * d) {
      oneUpDropCounter = 0;
      dropBonus(ctx, px, py, BonusKind::ExtraLife);
    }
    // For large kinds the triple counter keeps growing while triple shots are active; for other
    // kinds it resets at 10 even when nothing drops.
    if (large) {
      if (tripleDropCounter >= 10 && tripleShots == 0) {
        tripleDropCounter = 0;
        dropBonus(ctx, px, py, BonusKind::TripleShots);
      }
    } else if (tripleDropCounter >= 10) {
      tripleDropCounter = 0;
      if (tripleShots == 0) dropBonus(ctx, px, py, BonusKind::TripleShots);
    }
    addText(ctx, px, py, 0.4f, "+" + std::to_string(scoreValue(k) * multiplier * d));
    addExplosion(ctx, px, py, 0.2f, kEmber.r, kEmber.g, kEmber.b);
    removeFrom(enemies, e);
    playZap(ctx);
  } else {
    // A hit that does not destroy earns multiplier times difficulty, for example 3 x 2 = 6 points.
    if (k != kind::invincible) w.frameScore += multiplier * d;
    ctx.playSound(SoundChannel::Hit, Snd::Chink);
  }

  addExplosion(ctx, px, py, 0.1f, kEmber.r, kEmber.g, kEmber.b);
  shrapnelBlast& s = addBurst(ctx, px, py, 25, 255, 255, 255, Img::Shrap);
  // The shards fly on along the shot's last step.
  s.driftX = (b->x - b->prevX) / b->speed / 2;
  s.driftY = (b->y - b->prevY) / b->speed / 2;
  // Large enemies show the per-hit text on every hit, the kill included; other kinds show it only
  // on hits that do not kill.
  if (large || (k != kind::invincible && !destroyed)) {
    addText(ctx, px, py, 0.4f, "+" + std::to_string(multiplier * d));
  }
  return destroyed;
}

void newGame::dropBonus(GameContext& ctx, float x, float y, int kind) {
  if (auto b = bonus::Create(ctx, x, y, kind)) current->bonuses.push_back(b);
}

void newGame::death(GameContext& ctx) {
  WavePlay& w = *current;
  playerDead = 1;
  // The respawn is set 150 wave frames ahead.
  w.respawnFrame = ctx.run.waveFrame() + 150;
  addExplosion(ctx, w.player->x, w.player->y, 1, 255, 255, 255);
  ctx.playSound(SoundChannel::Event, Snd::Destroy11);
}

void newGame::enemyShotsStep(GameContext& ctx) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  const float sx = ctx.scaleX, sy = ctx.scaleY;
  // One pass that keeps the order: finished shots are dropped as the survivors move down.
  BulletList& shots = w.enemyShots;
  // kept counts the survivors; each survivor is moved down over the removed shots, and the tail is
  // cut off at the end.
  size_t kept = 0;
  for (size_t i = 0; i < shots.size(); ++i) {
    bullet2* b = shots[i].get();
    bool removed = false;
    if (b->update(ctx) == 1) removed = true;
    if (b->life <= 0) removed = true;
    // A shot is drawn on its last frame too, before it is dropped.
    b->draw(ctx);
    if (ctx.settings.shrapnelOn == 1) {
      if (b->x > ctx.screenWidth || b->x < 0) addBurst(ctx, b->x, b->y, 5, 200, 150, 50, Img::Shrap, true);
      if (b->y > ctx.screenHeight - 1 || b->y < 1) addBurst(ctx, b->x, b->y, 5, 200, 150, 50, Img::Shrap, true);
    }
    // A shot whose life has almost run out no longer kills.
    if (alive() && !demoMode && !w.invincible && b->life > 0.5f &&
        rectsOverlap(b->x - 2 * sx, b->y - 2 * sy, 4 * sx, 4 * sy, p.x - 5 * sx, p.y - 5 * sy, 10 * sx, 10 * sy)) {
      death(ctx);  // the shot flies on
    }
    if (!removed) {
      if (kept != i) shots[kept] = std::move(shots[i]);
      ++kept;
    }
  }
  shots.resize(kept);
}

}  // namespace zen
