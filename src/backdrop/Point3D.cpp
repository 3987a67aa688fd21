/*
 * Geometry of the star field's points: a point3D moves and turns about axis-parallel lines through
 * a given centre, and a radialPoint3D is scattered at random about its centre when created and
 * draws as a faint additive glow sized by its depth. The degree overloads build a Turn on each
 * call, so callers that turn many points by the same angles build the Turns once and use the Turn
 * overloads.
 */
#include "backdrop/Point3D.h"

#include <cmath>

#include "core/GameContext.h"
#include "core/Geometry.h"

namespace zen {

Turn Turn::degrees(double a) { return Turn{std::cos(a * kDegToRad), std::sin(a * kDegToRad)}; }

void point3D::translate(float dx, float dy, float dz) {
  x += dx;
  y += dy;
  z += dz;
}

void point3D::rotateX(float cy, float cz, float a) { rotateX(cy, cz, Turn::degrees(a)); }
void point3D::rotateY(float cx, float cz, float a) { rotateY(cx, cz, Turn::degrees(a)); }
void point3D::rotateZ(float cx, float cy, float a) { rotateZ(cx, cy, Turn::degrees(a)); }

// Differences first, products in double, results stored as floats: rotations accumulate in
// the stored coordinates without renormalising.
void point3D::rotateX(float cy, float cz, const Turn& t) {
  // Worked case: with a 90 degree turn (c 0, s 1), a point 10 past the centre in y and level with
  // it in z ends level in y and 10 past it in z.
  const double dy = y - cy, dz = z - cz;
  y = static_cast<float>(cy + t.c * dy - t.s * dz);
  z = static_cast<float>(cz + t.s * dy + t.c * dz);
}

void point3D::rotateY(float cx, float cz, const Turn& t) {
  const double dx = x - cx, dz = z - cz;
  x = static_cast<float>(cx + t.c * dx - t.s * dz);
  z = static_cast<float>(cz + t.s * dx + t.c * dz);
}

void point3D::rotateZ(float cx, float cy, const Turn& t) {
  const double dx = x - cx, dy = y - cy;
  x = static_cast<float>(cx + t.c * dx - t.s * dy);
  y = static_cast<float>(cy + t.s * dx + t.c * dy);
}

std::shared_ptr<radialPoint3D> radialPoint3D::Create(GameContext& ctx, float centreX, float centreY, float centreZ,
                                                     float radius, float theta, float phi, Img image, int red,
                                                     int green, int blue, unsigned char hemisphere,
                                                     unsigned char /*scatter*/) {
  auto p = std::make_shared<radialPoint3D>();
  p->centreX = centreX;
  p->centreY = centreY;
  p->centreZ = centreZ;
  p->radius = radius;
  p->theta = theta;
  p->phi = phi;
  p->image = image;
  p->red = red;
  p->green = green;
  p->blue = blue;
  p->hemisphere = hemisphere;
  // Five independent whole-degree angles in 1..359 put the point in a box of plus or minus radius
  // about the centre; theta, phi and scatter play no part in the position.
  const int a = ctx.rng.intIn(1, 359), b = ctx.rng.intIn(1, 359), c = ctx.rng.intIn(1, 359);
  const int d = ctx.rng.intIn(1, 359), e = ctx.rng.intIn(1, 359);
  p->x = radius * sinDeg(a) * cosDeg(b);
  p->y = radius * sinDeg(c);
  p->z = radius * cosDeg(d) * cosDeg(e);
  p->translate(centreX, centreY, centreZ);
  return p;
}

void radialPoint3D::draw(GameContext& ctx, float focalX, float focalY, int width, int height) const {
  if (z <= centreZ) return;  // only the far half of the cloud shows
  Graphics& g = ctx.gfx;
  // The screen position is the screen centre plus x and y scaled to the display; z only sets the
  // size.
  const float px = static_cast<float>(width / 2) + x * ctx.scaleX;
  const float py = static_cast<float>(height / 2) + y * ctx.scaleY;
  // The size falls as 1/z: with focalX 1024 and scaleX 1.6, a point at z 1000 draws at
  // 1024/1000*5*1.6, about 8.2 times the image.
  g.setScale(focalX / z * 5 * ctx.scaleX, focalY / z * 5 * ctx.scaleY);
  g.setAlpha(0.015f);
  g.setColour(red, green, blue);
  g.setBlend(kBlendAdditive);
  ctx.drawImage(image, px, py);
}

void radialPoint3D::rotateAboutCentre(float ax, float ay, float az) {
  rotateAboutCentre(Turn::degrees(ax), Turn::degrees(ay), Turn::degrees(az));
}

void radialPoint3D::rotateAboutCentre(const Turn& tx, const Turn& ty, const Turn& tz) {
  // The order matters: the X turn applies first, then Y and then Z act on its result, each about
  // the same fixed centre.
  rotateX(centreY, centreZ, tx);
  rotateY(centreX, centreZ, ty);
  rotateZ(centreX, centreY, tz);
}

}  // namespace zen
