#pragma once
// A glowing streak of the title screen's fountains and centre fan (not a gameplay shot).
#include <limits>
#include <memory>
#include <vector>

#include "core/Assets.h"

namespace zen {

struct GameContext;

class bullet {
 public:
  float x = 0, y = 0;
  float angle = 0;  // from the positive x axis toward positive y, not a bearing
  float distance = 0, speed = 0;
  float originX = 0, originY = 0;
  Img image = Img::None;
  float alpha = 1;
  int blend = 4;  // 3 alpha blending, 4 additive
  int r = 255, g = 255, b = 255;
  float sizeX = 1, sizeY = 1;
  int cluster = 0;  // 1: drawn as a little group of five

  virtual ~bullet() = default;
  struct Start {
    float originX = 0, originY = 0;
    float angle = 0, speed = 0;
    Img image = Img::None;
    float alpha = 1;
    int blend = 4;
    int r = 255, g = 255, b = 255;
    float sizeX = 1, sizeY = 1;
    float distance = 0;
    int cluster = 0;
  };
  static std::shared_ptr<bullet> Create(const Start& start);
  virtual void draw(GameContext& ctx) const;
  virtual void update();
  // 1 when more than 10 pixels outside the area.
  virtual int offScreen(int width, int height) const;

 private:
  // The direction of angle, worked out again only when angle changes: a streak flies straight.
  float dirAngle_ = std::numeric_limits<float>::quiet_NaN();
  float dirX_ = 1, dirY_ = 0;
};

using TitleBulletList = std::vector<std::shared_ptr<bullet>>;

}  // namespace zen
