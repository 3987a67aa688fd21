#pragma once
// An expanding ring of 36 glows.
#include <array>
#include <memory>
#include <vector>

namespace zen {

struct GameContext;

// Ember: the colour of the small explosions of shots, deaths and the end of a wave.
struct ExplosionColour {
  int r, g, b;
};
inline constexpr ExplosionColour kEmber{100, 50, 0};

class explosion {
 public:
  static constexpr int kRing = 36;
  float x = 0, y = 0;
  std::array<float, kRing> ringX{}, ringY{};
  float radius = 0;
  float size = 0;
  int r = 255, g = 255, b = 255;
  std::array<float, kRing> ringAngle{};
  float growth = 0;
  int age = 0;

  virtual ~explosion() = default;
  static std::shared_ptr<explosion> Create(GameContext& ctx, float x, float y, float size, int r, int g, int b);
  // 1 when finished: after the 51st update (the owner still draws it that frame).
  virtual int update(GameContext& ctx);
  virtual void draw(GameContext& ctx) const;
};

using ExplosionList = std::vector<std::shared_ptr<explosion>>;

}  // namespace zen
