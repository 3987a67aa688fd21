#pragma once
// A power-up pickup dropped where an enemy died.
#include <memory>
#include <vector>

namespace zen {

struct GameContext;

// bonus::kind
struct BonusKind {
  static constexpr int Score = 1;
  static constexpr int TripleShots = 2;
  static constexpr int ExtraLife = 3;
  static constexpr int Invincibility = 4;
};

class bonus {
 public:
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  int kind = 0;  // a BonusKind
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
