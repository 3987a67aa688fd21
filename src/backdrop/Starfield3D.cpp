/*
 * Builds, turns and draws a star field as a list of scattered points that share one centre, image,
 * colour and hemisphere value.
 */
#include "backdrop/Starfield3D.h"

namespace zen {

std::shared_ptr<starfield3D> starfield3D::Create(GameContext& ctx, float centreX, float centreY, float centreZ,
                                                 float radius, int /*spare1*/, int /*spare2*/, Img image, int red,
                                                 int green, int blue, unsigned char hemisphere) {
  auto field = std::make_shared<starfield3D>();
  field->points.reserve(15 * 30);
  // theta 0..168 in steps of 12 gives 15 rows and phi 0..348 gives 30, so 450 points, which
  // matches the reserve; scatter 1 ignores both angles when placing.
  for (int theta = 0; theta <= 168; theta += 12) {
    for (int phi = 0; phi <= 348; phi += 12) {
      field->points.push_back(radialPoint3D::Create(ctx, centreX, centreY, centreZ, radius, static_cast<float>(theta),
                                                    static_cast<float>(phi), image, red, green, blue, hemisphere, 1));
    }
  }
  return field;
}

void starfield3D::rotate(float ax, float ay, float az) {
  // The three turns are the same for every point: their sines and cosines are taken once.
  const Turn tx = Turn::degrees(ax), ty = Turn::degrees(ay), tz = Turn::degrees(az);
  for (const auto& p : points) p->rotateAboutCentre(tx, ty, tz);
}

void starfield3D::draw(GameContext& ctx, float focalX, float focalY, int width, int height) const {
  for (const auto& p : points) p->draw(ctx, focalX, focalY, width, height);
}

std::shared_ptr<starfield3D> makeBackdropStarfield(GameContext& ctx, int red, int green, int blue) {
  // With the centre 1000 ahead and radius 500, every point starts between z 500 and 1500, in front
  // of the viewer.
  return starfield3D::Create(ctx, 0, 0, 1000, 500, 6, 6, Img::Blob, red, green, blue, 0);
}

}  // namespace zen
