// Rescued figures and collected power-ups.
#include <string>

#include "core/GameContext.h"
#include "core/ListWalk.h"
#include "gameplay/NewGame.h"

namespace zen {

void newGame::rescuablesStep(GameContext& ctx) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  // rescue erases the figure from the list, so the index only advances when the entry at i is
  // still the same figure; otherwise the next figure has moved into slot i.
  for (size_t i = 0; i < rescuables.size();) {
    auto r = rescuables[i];
    r->draw(ctx);
    r->update(ctx);
    // A rescue needs a living ship outside a demonstration, with the figure touching the 20 by 20
    // box centred on the ship.
    if (alive() && !demoMode && r->touchesRect(ctx, p.x - 10, p.y - 10, 20, 20) == 1) rescue(ctx, r);
    if (i < rescuables.size() && rescuables[i] == r) ++i;
  }
}

void newGame::rescue(GameContext& ctx, const std::shared_ptr<rescuable>& r) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  w.rescueCombo += 1;
  rescuedCount += 1;
  // Points go into the frame's score, which the end of the frame multiplies again by multiplier
  // and difficulty. The third rescue of a combo at multiplier 2 and difficulty 1 adds 600 here and
  // 1200 to the score.
  w.frameScore += w.rescueCombo * 100 * multiplier * ctx.run.difficulty();
  addText(ctx, p.x, p.y, 0.4f, "Combo x" + std::to_string(w.rescueCombo));
  rescuesToLaser -= 1;
  // Only the rescue that brings the count from 1 to 0 grants laser shots.
  if (rescuesToLaser == 0) {
    laserShots = 1;
    addText(ctx, p.x, p.y - 20 * ctx.scaleY, 0.4f, "Laser Shots!");
    ctx.playSound(SoundChannel::Pickup, Snd::Laser);
  }
  addBurst(ctx, r->x, r->y, 25, 255, 255, 255, Img::Star, true);
  // Removes only the first entry holding this figure.
  for (auto it = rescuables.begin(); it != rescuables.end(); ++it) {
    if (*it == r) {
      rescuables.erase(it);
      break;
    }
  }
  ctx.playSound(SoundChannel::Rescue, Snd::Rescget, 0.25f);
}

void newGame::bonusesStep(GameContext& ctx) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  auto& list = w.bonuses;
  walkRemoving(list, [&](bonus& b) {
    bool removed = false;
    // Touching uses a smaller 10 by 10 box. A collected bonus still gets its update and draw this
    // frame before the walk removes it.
    if (alive() && !demoMode) {
      const int k = b.touchesRect(ctx, p.x - 5, p.y - 5, 10, 10);
      if (k != 0) {
        pickup(ctx, k, b);
        removed = true;
      }
    }
    // update returns 1 on expiry; only Score, TripleShots and ExtraLife leave a puff.
    if (b.update(ctx) == 1) {
      // Expired: a puff in the pickup's colour.
      switch (b.kind) {
        case BonusKind::Score:
          addBurst(ctx, b.x, b.y, 25, 255, 255, 255, Img::Star);
          break;
        case BonusKind::TripleShots:
          addBurst(ctx, b.x, b.y, 25, 100, 100, 255, Img::Star);
          break;
        case BonusKind::ExtraLife:
          addBurst(ctx, b.x, b.y, 25, 255, 50, 50, Img::Star);
          break;
        default:
          break;
      }
      removed = true;
    }
    b.draw(ctx);
    return removed;
  });
}

void newGame::pickup(GameContext& ctx, int k, const bonus& at) {
  WavePlay& w = *current;
  const playerObject& p = *w.player;
  const int d = ctx.run.difficulty();
  switch (k) {
    case BonusKind::Score:
      // Multiplier 3 at difficulty 2 adds 12000 at once.
      ctx.run.addPoints(d * 2000 * multiplier);  // straight into the score, not through the frame's points
      addText(ctx, p.x, p.y, 0.4f, "+" + std::to_string(multiplier * 2000 * d));
      addBurst(ctx, at.x, at.y, 25, 255, 255, 255, Img::Star, true);
      ctx.playSound(SoundChannel::Pickup, Snd::Scoreup);
      break;
    case BonusKind::TripleShots:
      tripleShots = 1;
      addText(ctx, p.x, p.y, 0.4f, "Triple Shots!");
      addBurst(ctx, at.x, at.y, 25, 0, 100, 255, Img::Star, true);
      ctx.playSound(SoundChannel::Pickup, Snd::Three);
      break;
    case BonusKind::ExtraLife:
      lives += 1;
      addText(ctx, p.x, p.y, 0.4f, "1-UP!");
      addBurst(ctx, at.x, at.y, 25, 255, 50, 50, Img::Star, true);
      ctx.playSound(SoundChannel::Pickup, Snd::OneUp);
      break;
    case BonusKind::Invincibility:
      w.invincible = 1;
      tripleShots = 1;
      laserShots = 1;
      addExplosion(ctx, at.x, at.y, 1, 255, 255, 255);
      addText(ctx, p.x, p.y, 0.8f, "Invincible");
      addBurst(ctx, at.x, at.y, 25, 0, 255, 0, Img::Star, true);
      ctx.playSound(SoundChannel::Pickup, Snd::Invincible);
      break;
    default:
      break;
  }
}

}  // namespace zen
