#pragma once
// A shot in flight, the player's or an enemy's.
#include <memory>
#include <vector>

#include "core/Assets.h"

namespace zen {

struct GameContext;

class bullet2 {
 public:
  float x = 0, y = 0;
  float speed = 0;
  float distance = 2;
  float bearing = 0;
  float originX = 0, originY = 0;
  Img image = Img::None;
  float life = 20;
  int fading = 0;
  float drawScaleX = 0, drawScaleY = 0;
  int red = 255, green = 255, blue = 255;
  float acceleration = 0;
  float prevX = 0, prevY = 0;
  float dirX = 0, dirY = -1;  // unit step along bearing

  static std::shared_ptr<bullet2> Create(const GameContext& ctx, float x, float y, float speed, Img image,
                                         float bearing, int fading, float scaleX, float scaleY);
  void setColour(int r, int g, int b) {
    red = r;
    green = g;
    blue = b;
  }
  // 1 when the bullet has left the arena.
  int update(const GameContext& ctx);
  void draw(GameContext& ctx) const;
};

using BulletList = std::vector<std::shared_ptr<bullet2>>;

}  // namespace zen
