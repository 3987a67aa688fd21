#include "gameplay/Text.h"

#include "core/GameContext.h"

namespace zen {

std::shared_ptr<text> text::Create(GameContext& ctx, float x, float y, int rises, float size, std::string message) {
  auto t = std::make_shared<text>();
  t->x = x;
  t->y = rises == 1 ? y - 20 * ctx.scaleY : y;
  t->rises = rises;
  t->size = size;
  // Roughly centred on x: a quarter of the message's width if every letter were a "W",
  // measured at scale 1 whatever the size.
  t->centreOffset = static_cast<float>(ctx.gfx.textWidth("W")) * ctx.scaleX * static_cast<float>(message.size()) / 4;
  t->message = std::move(message);
  return t;
}

int text::update(GameContext& ctx) {
  alpha -= 0.05f;
  if (rises == 1) y -= 0.5f * ctx.scaleY;
  // The tolerance absorbs float rounding, which would otherwise add a 61st update.
  return alpha <= 1e-3f ? 1 : 0;
}

void text::draw(GameContext& ctx) const {
  Graphics& g = ctx.gfx;
  g.resetDrawState();
  g.setScale(size * ctx.scaleX, size * ctx.scaleY);
  g.setAlpha(alpha);  // above 1 draws fully opaque: solid for 40 frames, then a 20-frame fade
  g.drawText(message, x - centreOffset, y);
  g.resetDrawState();
}

}  // namespace zen
