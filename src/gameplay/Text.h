#pragma once
// A floating message that rises and fades.
#include <memory>
#include <string>
#include <vector>

namespace zen {

struct GameContext;

class text {
 public:
  float x = 0, y = 0;
  int rises = 1;
  float alpha = 3.0f;
  std::string message;
  float size = 1;
  float centreOffset = 0;

  virtual ~text() = default;
  static std::shared_ptr<text> Create(GameContext& ctx, float x, float y, int rises, float size, std::string message);
  // 1 when finished (after 60 updates).
  virtual int update(GameContext& ctx);
  virtual void draw(GameContext& ctx) const;
};

using TextList = std::vector<std::shared_ptr<text>>;

}  // namespace zen
