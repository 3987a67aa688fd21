#pragma once
// 500 white specks flying outward from the screen centre, each in its own fixed direction.
// Made once for the whole run and shared by every screen that shows it: the title, the name
// entry and every wave all run the same specks on from where the last one left them.
#include <array>

namespace zen {

struct GameContext;

class RadialStream {
 public:
  static constexpr int kSpecks = 500;

  std::array<float, kSpecks> streamX{}, streamY{}, streamAngle{}, streamRadius{}, streamAlpha{}, streamSpeed{},
      streamScale{};

  // Every speck back at the centre with a new direction, distance (possibly negative, so it
  // waits unseen), speed and opacity.
  void restart(GameContext& ctx);
  // Moves and draws every speck once.
  void frame(GameContext& ctx);

 private:
  // Direction of each speck as a unit vector, fixed at restart (angles are whole degrees).
  std::array<float, kSpecks> dirX_{}, dirY_{};
};

}  // namespace zen
