#pragma once
// A figure wandering the arena, rescued by touching it.
#include <memory>

namespace zen {

struct GameContext;

class rescuable {
 public:
  float x = 0, y = 0;
  float targetX = 0, targetY = 0;
  float walkAngle = 0;
  float walkSpeed = 0;

  static std::shared_ptr<rescuable> Create(GameContext& ctx);
  void update(GameContext& ctx);
  void draw(GameContext& ctx);
  int touchesRect(GameContext& ctx, float rx, float ry, float rw, float rh) const;
};

}  // namespace zen
