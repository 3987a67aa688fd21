/*
 * Holds one free-moving sprite. Each update adds gravity to the vertical speed before moving, so
 * with vy 0 and gravity 0.5 the particle falls 0.5, 1.0, then 1.5 on successive updates. draw sets
 * scale, colour, alpha, additive blending and rotation, and leaves them set for whatever is drawn
 * next.
 */
#include "gameplay/Particle2D.h"

#include "core/GameContext.h"

namespace zen {

std::shared_ptr<particle2D> particle2D::Create(float x, float y, float vx, float vy, float gravity, float alpha,
                                               int blend, Img image, float sizeX, float sizeY, int r, int g, int b,
                                               float rotation) {
  auto p = std::make_shared<particle2D>();
  p->x = x;
  p->y = y;
  p->vx = vx;
  p->vy = vy;
  p->gravity = gravity;
  p->alpha = alpha;
  p->blend = blend;
  p->image = image;
  p->sizeX = sizeX;
  p->sizeY = sizeY;
  p->r = r;
  p->g = g;
  p->b = b;
  p->rotation = rotation;
  return p;
}

void particle2D::update() {
  vy += gravity;
  x += vx;
  y += vy;
}

void particle2D::draw(GameContext& ctx) const {
  Graphics& gfx = ctx.gfx;
  gfx.setScale(sizeX, sizeY);
  gfx.setColour(r, g, b);
  gfx.setAlpha(alpha);
  gfx.setBlend(kBlendAdditive);
  gfx.setRotation(rotation);
  ctx.drawImage(image, x, y);
}

}  // namespace zen
