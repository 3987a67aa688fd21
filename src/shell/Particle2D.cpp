/*
 * Creates and moves the title screen's sparks. Create copies a Start into a new shared particle,
 * and update adds gravity to the vertical speed before moving. draw sets scale, colour, alpha,
 * additive blending and rotation, then draws the image at the particle's position.
 */
#include "shell/Particle2D.h"

#include "core/GameContext.h"

namespace zen {

std::shared_ptr<particle2D> particle2D::Create(const Start& s) {
  auto p = std::make_shared<particle2D>();
  p->x = s.x;
  p->y = s.y;
  p->vx = s.vx;
  p->vy = s.vy;
  p->gravity = s.gravity;
  p->alpha = s.alpha;
  p->blend = s.blend;
  p->image = s.image;
  p->sizeX = s.sizeX;
  p->sizeY = s.sizeY;
  p->r = s.r;
  p->g = s.g;
  p->b = s.b;
  p->rotation = s.rotation;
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
