#pragma once
// A cloud of 450 faint glows in front of the viewer that tumbles slowly.
#include <memory>
#include <vector>

#include "backdrop/Point3D.h"

namespace zen {

class starfield3D {
 public:
  std::vector<std::shared_ptr<radialPoint3D>> points;  // creation order, theta-major

  virtual ~starfield3D() = default;
  // spare1 and spare2 are accepted for the callers' sake; nothing reads them.
  static std::shared_ptr<starfield3D> Create(GameContext& ctx, float centreX, float centreY, float centreZ,
                                             float radius, int spare1, int spare2, Img image, int red, int green,
                                             int blue, unsigned char hemisphere);
  virtual void rotate(float ax, float ay, float az);
  virtual void draw(GameContext& ctx, float focalX, float focalY, int width, int height) const;
};

// Every owner's star field: centred 1000 ahead, radius 500, the blob image, in the given colour.
std::shared_ptr<starfield3D> makeBackdropStarfield(GameContext& ctx, int red, int green, int blue);

}  // namespace zen
