#pragma once
// A burst of up to 99 shards that bounce off the screen edges while they fade.
#include <array>
#include <memory>
#include <vector>

#include "core/Assets.h"

namespace zen {

struct GameContext;

class shrapnelBlast {
 public:
  static constexpr int kMaxShards = 99;
  float x = 0, y = 0;
  std::array<float, 100> shardX{}, shardY{};
  int r = 255, g = 255, b = 255;
  std::array<float, 100> shardAngle{}, shardVX{}, shardVY{};
  float driftX = 0, driftY = 0;  // added to every shard's speed each update
  float life = 2.0f;
  int count = 0;
  Img image = Img::None;

  virtual ~shrapnelBlast() = default;
  static std::shared_ptr<shrapnelBlast> Create(GameContext& ctx, float x, float y, int count, int r, int g, int b,
                                               Img image);
  // New, faster random speeds for every shard.
  virtual void scatterShards(GameContext& ctx);
  // 1 when finished: life down to 0.5 (150 updates for stars, 75 for other images).
  virtual int update(GameContext& ctx);
  virtual void draw(GameContext& ctx) const;
};

using ShrapnelList = std::vector<std::shared_ptr<shrapnelBlast>>;

}  // namespace zen
