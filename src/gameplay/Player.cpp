/*
 * Turns one frame's control input into the ship's motion and facing, draws the ship, and fires its
 * volleys. readControls produces the ControlInput that update consumes. Keyboard schemes pass the
 * speeds vx/vy through friction and a ±3 cap, while the joystick moves the position directly past
 * a dead zone. Both then clamp the ship to a 10-pixel margin and set angle, which fireVolley reads
 * back, minus 180, as the shot bearing.
 */
#include "gameplay/Player.h"

#include <algorithm>

#include "core/GameContext.h"
#include "platform/KeyCodes.h"
#include "core/Geometry.h"
#include "gameplay/JoystickReaders.h"

namespace zen {
namespace {

// Keyboard inertia: friction toward 0, then the push, then the limits.
float keyboardSpeed(float v, float push) {
  // Friction comes before the push. With a key held (push 1) the speed goes 1, 1.7, 2.4, then caps
  // at 3. Released from 3, it falls by 0.3 a frame to about 0.3 and is then snapped to 0.
  if (v > 0) v -= 0.3f;
  if (v < 0) v += 0.3f;
  v += push;
  v = std::clamp(v, -3.0f, 3.0f);
  // Without this snap, a leftover speed such as 0.2 would flip sign every frame under the 0.3
  // friction instead of settling at 0.
  if (v > -0.3f && v < 0.3f) v = 0;
  return v;
}

}  // namespace

std::shared_ptr<playerObject> playerObject::Create(GameContext& ctx) {
  auto p = std::make_shared<playerObject>();
  // Integer halves, so a 801-pixel-wide screen puts the ship at x = 400.
  p->x = static_cast<float>(ctx.screenWidth / 2);
  p->y = static_cast<float>(ctx.screenHeight / 2);
  return p;
}

void playerObject::update(GameContext& ctx, float moveX, float moveY, float aimAngle) {
  const Settings& s = ctx.settings;
  // Stick axes within ±dead are ignored, both for movement and for choosing a facing.
  const float dead = s.joyThreshold / 10;
  if (s.controlScheme != ControlScheme::Joystick) {
    vy = keyboardSpeed(vy, moveY);
    vx = keyboardSpeed(vx, moveX);
    // Speeds are in reference pixels per frame and become screen pixels through the per-axis
    // scale.
    x += vx * ctx.scaleX;
    y += vy * ctx.scaleY;
  } else {
    // No inertia with a stick.
    if (moveY > dead || moveY < -dead) y += moveY * ctx.scaleY * 3;
    // Full deflection (1) moves 3 reference pixels a frame, the same as the keyboard's speed cap.
    if (moveX > dead || moveX < -dead) x += moveX * ctx.scaleX * 3;
  }

  // The 10-pixel margin is not scaled.
  const float maxX = static_cast<float>(ctx.screenWidth - 10), maxY = static_cast<float>(ctx.screenHeight - 10);
  // Each clamp also zeroes that axis's speed, so keyboard inertia does not keep pressing into the
  // edge on later frames.
  if (x < 10) {
    x = 10;
    vx = 0;
  }
  if (x > maxX) {
    x = maxX;
    vx = 0;
  }
  if (y < 10) {
    y = 10;
    vy = 0;
  }
  if (y > maxY) {
    y = maxY;
    vy = 0;
  }

  switch (s.controlScheme) {
    case ControlScheme::KeyboardAndMouse:
      // The mouse bearing minus 180 is stored, so fireVolley's angle - 180 gives back the bearing
      // from the ship to the mouse.
      angle = pointBearing(x, y, ctx.input.mouseX(), ctx.input.mouseY()) - 180;
      break;
    case ControlScheme::KeyboardOnly:
      // Lock fire keeps the facing, and so the firing direction, while the ship moves.
      if (!ctx.input.keyDown(s.keyLockFire) && (moveX != 0 || moveY != 0))
        angle = pointBearing(0, 0, moveX, moveY) - 180;
      break;
    case ControlScheme::Joystick:
      // An aim bearing of exactly 0 counts as idle. Facing then follows the movement stick if it
      // is past the dead zone; otherwise the last facing is kept.
      if (aimAngle != 0) {
        angle = aimAngle - 180;
      } else if (moveX > dead || moveX < -dead || moveY > dead || moveY < -dead) {
        angle = pointBearing(0, 0, moveX, moveY) - 180;
      }
      break;
    default:
      break;
  }
}

void playerObject::draw(GameContext& ctx) const {
  Graphics& g = ctx.gfx;
  // The smaller of the two scales keeps the ship's proportions on a non-square resize.
  const float s = std::min(ctx.scaleX, ctx.scaleY);
  g.setScale(s * sizeX, s * sizeY);
  g.setRotation(angle);
  ctx.drawImage(Img::Blueflat, x, y);
  g.resetDrawState();
  g.setAlpha(0.3f);
  g.setScale(1.2f * ctx.scaleX, 1.22f * ctx.scaleY);
  g.setBlend(kBlendAdditive);
  ctx.drawImage(Img::Blob, x, y);
  g.resetDrawState();
}

// The joystick scheme returns early with the stick readings; the keyboard part never sets
// aimAngle, so it stays 0.
ControlInput readControls(GameContext& ctx) {
  const Settings& s = ctx.settings;
  ControlInput in;
  if (s.controlScheme == ControlScheme::Joystick) {
    in.moveX = joyMoveX(ctx);
    in.moveY = joyMoveY(ctx);
    in.aimAngle = joyFireBearing(ctx);
    return in;
  }
  const Input& k = ctx.input;
  // Each direction accepts either the configured key or the arrow key, and keyboard values are
  // only -1, 0 or 1.
  if (k.keyDown(s.keyUp) || k.keyDown(vk::Up)) in.moveY = -1;
  if (k.keyDown(s.keyDown) || k.keyDown(vk::Down)) in.moveY = 1;  // down wins
  if (k.keyDown(s.keyLeft) || k.keyDown(vk::Left)) in.moveX = -1;
  if (k.keyDown(s.keyRight) || k.keyDown(vk::Right)) in.moveX = 1;  // right wins
  return in;
}

void drawMousePointer(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  const float s = std::max(ctx.scaleX, ctx.scaleY);
  g.setBlend(kBlendAdditive);
  g.setColour(255, 255, 255);
  g.setScale(s, s);
  ctx.drawImage(Img::Mouse, static_cast<float>(ctx.input.mouseX()), static_cast<float>(ctx.input.mouseY()));
  g.resetDrawState();
}

// Every shot starts at the ship's centre, travels at 6 reference pixels per frame scaled by
// scaleX, and is appended to shots.
void fireVolley(GameContext& ctx, const playerObject& player, bool tripleShots, bool laserShots, BulletList& shots) {
  const float width = laserShots ? 2.0f : 1.0f;
  auto shoot = [&](float bearing) {
    auto b = bullet2::Create(ctx, player.x, player.y, 6 * ctx.scaleX, Img::Bullet, bearing, 0, width, 1);
    if (laserShots)
      b->setColour(200, 100, 100);
    else
      b->setColour(200, 0, 255);
    shots.push_back(std::move(b));
  };
  // Undoes the -180 stored in update. With triple shots the side shots go 15 degrees either side
  // of this bearing.
  const float aim = player.angle - 180;
  shoot(aim);
  if (tripleShots) {
    shoot(aim - 15);
    shoot(aim + 15);
  }
}

}  // namespace zen
