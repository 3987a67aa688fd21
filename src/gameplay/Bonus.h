#pragma once
// A power-up pickup dropped where an enemy died.
#include <memory>
#include <vector>

namespace zen {

struct GameContext;

class bonus {
 public:
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  int kind = 0;  // 1 score, 2 triple shots, 3 extra life, 4 invincibility
  float spin = 0;
  int life = 500;

  static std::shared_ptr<bonus> Create(GameContext& ctx, float x, float y, int kind);
  // The kind when the pickup's box overlaps the rectangle, else 0.
  int touchesRect(GameContext& ctx, float rx, float ry, float rw, float rh) const;
  // 1 when expired.
  int update(GameContext& ctx);
  void draw(GameContext& ctx);
};

using BonusList = std::vector<std::shared_ptr<bonus>>;

}  // namespace zen
