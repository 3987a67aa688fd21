#include "gameplay/Hud.h"

#include <string>

#include "core/GameContext.h"
#include "core/TextLayout.h"

namespace zen {

void drawHud(GameContext& ctx, int waveNumber, int nextMultiplierIn, int lives, int multiplier) {
  Graphics& g = ctx.gfx;
  g.setScale(0.5f * ctx.scaleX, 0.5f * ctx.scaleY);
  // Centring and right alignment take every character to be as wide as "A". Each line keeps its
  // own order of products: reordering them would move the text by a rounding step.
  const float a = widthOfA(ctx);
  const float half = static_cast<float>(ctx.screenWidth / 2);
  const float right = static_cast<float>(ctx.screenWidth - 10);
  const float bottom = 460 * ctx.scaleY;
  auto len = [](const std::string& s) { return static_cast<float>(s.size()); };
  auto halfLen = [](const std::string& s) { return static_cast<float>(s.size() / 2); };

  g.drawText("Score: " + std::to_string(ctx.run.score()), 10, 10);
  const std::string waveText = "Wave: " + std::to_string(waveNumber);
  g.drawText(waveText, half - halfLen(waveText) * a * ctx.scaleX / 2, 10);
  const std::string livesText = "Lives: " + std::to_string(lives);
  g.drawText(livesText, right - len(livesText) * a * ctx.scaleX / 2, 10);
  const std::string multiText = "Multiplier: x" + std::to_string(multiplier);
  g.drawText(multiText, half - halfLen(multiText) * a * ctx.scaleX / 2, bottom);
  if (multiplier < 10) {
    const std::string nextText = "Next Multi In: " + std::to_string(nextMultiplierIn);
    g.drawText(nextText, right - halfLen(nextText) * a * ctx.scaleX, bottom);
  } else {
    g.drawText("Multiplier Max!", right - 7 * a * ctx.scaleX, bottom);
  }
  g.resetDrawState();
}

}  // namespace zen
