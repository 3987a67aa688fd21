// Placeholder bodies so the game links while the enemy behaviour is being written.
// Replaced file by file by the real enemy, spawner, rescuable and bonus code.
#include "core/GameContext.h"
#include "gameplay/Bonus.h"
#include "gameplay/Enemy.h"
#include "gameplay/Rescuable.h"

namespace zen {

// Anchor and drawn position start at the same point; half sizes use integer division, so a
// 33-pixel-wide image gives halfWidth 16. The two unnamed float parameters are not read.
std::shared_ptr<enemy> enemy::Create(GameContext& ctx, float x, float y, float bearing, float facing,
                                     float currentSpeed, Img image, int kind, int fires, float speed, float speedY,
                                     float, float, float bulletSpeed) {
  auto e = std::make_shared<enemy>();
  e->x = e->drawX = x;
  e->y = e->drawY = y;
  e->moveAngle = bearing;
  e->facing = facing;
  e->currentSpeed = currentSpeed;
  e->image = image;
  e->kind = kind;
  e->fires = fires;
  e->speed = speed;
  e->speedY = speedY;
  e->bulletSpeed = bulletSpeed;
  e->halfWidth = static_cast<float>(ctx.imageWidth(image) / 2);
  e->halfHeight = static_cast<float>(ctx.imageHeight(image) / 2);
  return e;
}
// Both ticks return 0, so no child or mine is ever released through them.
int enemy::generatorTick(GameContext&) { return 0; }
int enemy::launcherTick(GameContext&) { return 0; }
// Stores the interval and both bullet images; the fire counter is left as it is.
void enemy::setWeapon(int interval, Img b1, Img b2) { fireInterval = interval; bulletImage = b1; bulletImage2 = b2; }
void enemy::setOrbit(GameContext&, float, float, float) {}
void enemy::pickTarget(GameContext&, const RescuableList&) {}
// Does nothing, so an enemy neither moves nor fires through update.
void enemy::update(GameContext&, float, float, BulletList&) {}
// Both tests return 0: no enemy touches or is hit by any rectangle.
int enemy::touchesRect(GameContext&, float, float, float, float) const { return 0; }
int enemy::hitByRect(GameContext&, float, float, float, float) const { return 0; }
void enemy::recoil(GameContext&) {}
void enemy::separate(GameContext&, EnemyList&, float, float) {}
void enemy::hunt(GameContext&, RescuableList&, float, float) {}
// Drawn at the anchor x, y, with no rotation, tint or scale.
void enemy::draw(GameContext& ctx) { ctx.drawImage(image, x, y); }
// Return nullptr, so a caller that uses the result must test it first.
std::shared_ptr<enemy> enemy::releaseChild(GameContext&) const { return nullptr; }
std::shared_ptr<enemy> enemy::greenMine(GameContext&, float, float, float) { return nullptr; }
void scatter(GameContext&, EnemyList&) {}
void addBosses(GameContext&, int, EnemyList&) {}
// Both spawn points are the origin.
SpawnPoint outerSpawnPoint(GameContext&) { return {0, 0}; }
SpawnPoint edgeSpawnPoint(GameContext&) { return {0, 0}; }

// A default-constructed figure; its update and draw do nothing and it never reports contact.
std::shared_ptr<rescuable> rescuable::Create(GameContext&) { return std::make_shared<rescuable>(); }
void rescuable::update(GameContext&) {}
void rescuable::draw(GameContext&) {}
int rescuable::touchesRect(GameContext&, float, float, float, float) const { return 0; }

// Only position and kind are set; update returns 0 and draw does nothing.
std::shared_ptr<bonus> bonus::Create(GameContext&, float x, float y, int kind) {
  auto b = std::make_shared<bonus>();
  b->x = x;
  b->y = y;
  b->kind = kind;
  return b;
}
int bonus::touchesRect(GameContext&, float, float, float, float) const { return 0; }
int bonus::update(GameContext&) { return 0; }
void bonus::draw(GameContext&) {}

// Return the wave's own lists as they are, adding nothing to them.
RescuableList& waveData::spawnRescuables(GameContext&) { return waveRescuables; }
EnemyList& waveData::spawnEnemies(GameContext&) { return waveEnemies; }

}  // namespace zen
