/*
 * Moves and draws the title screen's streaks. Each streak flies in a straight line from its
 * origin, and its distance grows by speed on every update. It is drawn as a single image, or as
 * five images when it is a cluster.
 */
#include "shell/TitleBullet.h"

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {

std::shared_ptr<bullet> bullet::Create(const Start& s) {
  auto t = std::make_shared<bullet>();
  t->originX = t->x = s.originX;
  t->originY = t->y = s.originY;
  t->angle = s.angle;
  t->speed = s.speed;
  t->image = s.image;  // images already have their handle at the centre
  t->alpha = s.alpha;
  t->blend = s.blend;
  t->r = s.r;
  t->g = s.g;
  t->b = s.b;
  t->sizeX = s.sizeX;
  t->sizeY = s.sizeY;
  t->distance = s.distance;
  t->cluster = s.cluster;
  return t;
}

void bullet::update() {
  distance += speed;
  // dirAngle_ starts as NaN, which is unequal to any angle, so the first update always works out
  // the direction.
  if (angle != dirAngle_) {
    dirAngle_ = angle;
    dirX_ = cosDeg(angle);
    dirY_ = sinDeg(angle);
  }
  x = originX + dirX_ * distance;
  y = originY + dirY_ * distance;
}

void bullet::draw(GameContext& ctx) const {
  Graphics& gfx = ctx.gfx;
  gfx.setScale(sizeX, sizeY);
  gfx.setRotation(angle);
  gfx.setBlend(blend);
  gfx.setAlpha(alpha);
  gfx.setColour(r, g, b);
  if (cluster == 1) {
    ctx.drawImage(image, x - 20, y + 10);
    ctx.drawImage(image, x + 20, y + 10);
    ctx.drawImage(image, x - 10, y - 15);
    ctx.drawImage(image, x + 10, y - 15);
    // The fifth, topmost image is pink, and that colour stays set after draw.
    gfx.setColour(255, 0, 100);
    ctx.drawImage(image, x, y - 30);
  } else {
    ctx.drawImage(image, x, y);
  }
}

int bullet::offScreen(int width, int height) const {
  // With width 1024, x = 1035 counts as off screen and x = 1034 does not.
  return (x > width + 10 || x < -10 || y > height + 10 || y < -10) ? 1 : 0;
}

}  // namespace zen
