#pragma once
// The coloured spray from the screen centre that opens every wave and every respawn.
// One object serves the whole run (the shell may share it between its game sessions).
#include <array>

namespace zen {

struct GameContext;

class WarpBurst {
 public:
  static constexpr int kParticles = 700;
  std::array<int, kParticles> warpAlive{};
  std::array<float, kParticles> warpX{}, warpY{}, warpRadius{}, warpAngle{};
  std::array<int, kParticles> warpR{}, warpG{}, warpB{};

  // Refills every particle (negative radii delay their appearance) and restarts the run's warp frame.
  void restart(GameContext& ctx);
  // Moves and draws the particles once; the caller advances the run's warp frame. Particles are
  // re-emitted only while warpFrame < 40, then they drain away.
  void frame(GameContext& ctx);

 private:
  void aim(GameContext& ctx, int i);
  std::array<float, kParticles> dirX_{}, dirY_{};
};

}  // namespace zen
