#pragma once
// The player's ship: controls, movement, turning, drawing, and the volleys it fires.
#include <memory>

#include "gameplay/Bullet2.h"

namespace zen {

struct GameContext;

// The control input of one frame.
struct ControlInput {
  float moveX = 0, moveY = 0;  // -1..1
  float aimAngle = 0;          // bearing of the aiming stick; 0 = idle
};

class playerObject {
 public:
  float x = 0, y = 0;
  float angle = 0;  // image facing; the ship aims at angle - 180
  float sizeX = 1, sizeY = 1;
  float vx = 0, vy = 0;  // reference pixels per frame (keyboard schemes)
  float friction = 0.3f;

  virtual ~playerObject() = default;
  // At the screen centre (integer halves).
  static std::shared_ptr<playerObject> Create(GameContext& ctx);
  virtual void update(GameContext& ctx, float moveX, float moveY, float aimAngle);
  virtual void draw(GameContext& ctx) const;
};

// Movement and aim of the current control scheme. aimAngle is only read in the joystick
// scheme; the keyboard schemes report 0.
ControlInput readControls(GameContext& ctx);

// The aiming cross of the keyboard-and-mouse scheme, at the mouse position.
void drawMousePointer(GameContext& ctx);

// One volley toward the ship's facing: the centre shot, plus the two side shots with triple
// shots; laser shots are twice as long and paler.
void fireVolley(GameContext& ctx, const playerObject& player, bool tripleShots, bool laserShots, BulletList& shots);

}  // namespace zen
