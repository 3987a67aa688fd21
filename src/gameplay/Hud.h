#pragma once
// The five texts over the top and bottom edges during a wave.

namespace zen {

struct GameContext;

// Score from ctx.run; waveNumber is the shown wave (waveDisplay in play, wave on "Game Over").
// Uses the current font and the caller's draw state; resets the draw state when done.
void drawHud(GameContext& ctx, int waveNumber, int nextMultiplierIn, int lives, int multiplier);

}  // namespace zen
