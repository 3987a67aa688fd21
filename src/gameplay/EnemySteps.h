#pragma once
// The parts of an enemy's frame, shared by the files that make up the enemy.
#include "gameplay/Enemy.h"

namespace zen {

// Frame gates: which parts of the update run on this wave frame.
inline bool firingFrame(int waveFrame) { return waveFrame > 100; }
inline bool movementFrame(int waveFrame) { return waveFrame >= 50 || waveFrame <= 1; }
inline bool underWayFrame(int waveFrame) { return waveFrame > 50; }
inline bool releaseFrame(int waveFrame) { return waveFrame > 150; }

// Counts toward the next shot and fires the kind's volley when it is due.
void fireStep(GameContext& ctx, enemy& e, float playerX, float playerY, BulletList& shots);
// One movement pass, the steps in their fixed order.
void moveStep(GameContext& ctx, enemy& e, float playerX, float playerY);

}  // namespace zen
