#pragma once
// Points of the tumbling star field.
#include <memory>

#include "core/Assets.h"

namespace zen {

struct GameContext;

// A turn by one angle, with its sine and cosine worked out once for a whole star field.
struct Turn {
  double c = 1, s = 0;
  static Turn degrees(double a);
};

class point3D {
 public:
  float x = 0, y = 0, z = 0;  // y grows downward, z away from the viewer

  virtual ~point3D() = default;
  virtual void translate(float dx, float dy, float dz);
  // Turns about the axis through the given centre that is parallel to x, y or z.
  virtual void rotateX(float cy, float cz, float a);
  virtual void rotateY(float cx, float cz, float a);
  virtual void rotateZ(float cx, float cy, float a);

  void rotateX(float cy, float cz, const Turn& t);
  void rotateY(float cx, float cz, const Turn& t);
  void rotateZ(float cx, float cy, const Turn& t);
};

class radialPoint3D : public point3D {
 public:
  Img image = Img::None;
  float radius = 0;
  float theta = 0, phi = 0;  // kept from creation; the scattered placement does not use them
  float centreX = 0, centreY = 0, centreZ = 0;
  int red = 255, green = 255, blue = 255;
  unsigned char hemisphere = 0;  // 0: only the half beyond the centre is drawn

  // scatter 1 places the point at random in a box of +-radius about the centre (the only
  // placement the game uses).
  static std::shared_ptr<radialPoint3D> Create(GameContext& ctx, float centreX, float centreY, float centreZ,
                                               float radius, float theta, float phi, Img image, int red, int green,
                                               int blue, unsigned char hemisphere, unsigned char scatter);
  virtual void draw(GameContext& ctx, float focalX, float focalY, int width, int height) const;
  virtual void rotateAboutCentre(float ax, float ay, float az);
  void rotateAboutCentre(const Turn& tx, const Turn& ty, const Turn& tz);
};

}  // namespace zen
