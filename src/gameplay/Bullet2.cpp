/*
 * Flies a shot in a straight line from its origin: each update adds acceleration to speed and
 * speed to the distance covered, then places the shot at the origin plus that distance along its
 * unit direction.
 */
#include "gameplay/Bullet2.h"

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {

std::shared_ptr<bullet2> bullet2::Create(const GameContext& ctx, float x, float y, float speed, Img image,
                                         float bearing, int fading, float scaleX, float scaleY) {
  auto b = std::make_shared<bullet2>();
  b->originX = b->prevX = x;
  b->originY = b->prevY = y;
  b->speed = speed * ctx.scaleX;
  b->image = image;
  b->bearing = bearing;
  b->dirX = cosDeg(static_cast<double>(bearing) - 90);
  b->dirY = sinDeg(static_cast<double>(bearing) - 90);
  b->fading = fading;
  b->drawScaleX = scaleX * ctx.scaleX;
  b->drawScaleY = scaleY * ctx.scaleY;
  b->x = x + bearingDX(bearing, b->distance);
  b->y = y + bearingDY(bearing, b->distance);
  return b;
}

// prevX and prevY keep the last step, which hit uses to send shards on along the shot's path.
int bullet2::update(const GameContext& ctx) {
  prevX = x;
  prevY = y;
  speed += acceleration;
  distance += speed;
  x = originX + distance * dirX;
  y = originY + distance * dirY;
  if (fading == 1) life -= 1;
  // A shot is gone only once it is more than 10 pixels past an edge.
  return (x < -10 || x > ctx.screenWidth + 10 || y < -10 || y > ctx.screenHeight + 10) ? 1 : 0;
}

void bullet2::draw(GameContext& ctx) const {
  Graphics& g = ctx.gfx;
  g.setBlend(kBlendAdditive);
  g.setRotation(image == Img::Rocket ? bearing : bearing - 90);
  float alpha = image == Img::Blob ? 1.0f : 0.6f;
  // A fading shot dims over its last 10 life: life 5 gives alpha 0.5.
  if (fading) alpha = life / 10 > 1 ? 1.0f : life / 10;
  g.setAlpha(alpha);
  g.setScale(drawScaleX, drawScaleY);
  g.setColour(red, green, blue);
  ctx.drawImage(image, x, y);
  g.resetDrawState();
}

}  // namespace zen
