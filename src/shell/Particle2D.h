#pragma once
// A falling spark of the title screen's fountains.
#include <memory>
#include <vector>

#include "core/Assets.h"

namespace zen {

struct GameContext;

class particle2D {
 public:
  float x = 0, y = 0, vx = 0, vy = 0, gravity = 0, alpha = 1;
  int blend = 4;  // kept; drawing is always additive
  Img image = Img::None;
  float sizeX = 1, sizeY = 1;
  int r = 255, g = 255, b = 255;
  float rotation = 0;

  virtual ~particle2D() = default;
  struct Start {
    float x = 0, y = 0, vx = 0, vy = 0, gravity = 0, alpha = 1;
    int blend = 4;
    Img image = Img::None;
    float sizeX = 1, sizeY = 1;
    int r = 255, g = 255, b = 255;
    float rotation = 0;
  };
  static std::shared_ptr<particle2D> Create(const Start& start);
  // Leaves the draw state as set.
  virtual void draw(GameContext& ctx) const;
  virtual void update();
};

using ParticleList = std::vector<std::shared_ptr<particle2D>>;

}  // namespace zen
