// The ship's part of the frame: the volley, its shots, the controls and the multiplier.
#include "core/GameContext.h"
#include "core/ListWalk.h"
#include "gameplay/NewGame.h"

namespace zen {

// fireCooldown rises by one every frame, whether or not a volley can be fired.
void newGame::volleyStep(GameContext& ctx) {
  WavePlay& w = *current;
  w.fireCooldown += 1;
  const int scheme = ctx.settings.controlScheme;
  // aimAngle is the one read by the controls of the previous frame.
  const bool wantsFire = scheme == ControlScheme::KeyboardAndMouse || scheme == ControlScheme::KeyboardOnly ||
                         (scheme == ControlScheme::Joystick && w.aimAngle != 0);
  // After a volley the cooldown restarts at 0 and counts 1..5, so volleys come at most every fifth
  // frame. None are fired in demo mode, while dead, or in the first 50 frames of the wave.
  if (demoMode == 0 && alive() && ctx.run.waveFrame() > 50 && w.fireCooldown > 4 && wantsFire) {
    w.fireCooldown = 0;
    fireVolley(ctx, *w.player, tripleShots == 1, laserShots == 1, w.playerShots);
  }
}

void newGame::playerShotsStep(GameContext& ctx) {
  WavePlay& w = *current;
  // A shot whose update returns 1 leaves a 25-shard burst where it ended and is still drawn this
  // frame. That same flag is what walkRemoving receives for the shot.
  walkRemoving(w.playerShots, [&](bullet2& b) {
    const bool done = b.update(ctx) == 1;
    if (done) addBurst(ctx, b.x, b.y, 25, 200, 0, 255, Img::Shrap, true);
    b.draw(ctx);
    return done;
  });
}

void newGame::controlsStep(GameContext& ctx) {
  WavePlay& w = *current;
  const Settings& s = ctx.settings;
  Input& in = ctx.input;
  // Cleared every frame, so demo and dead frames report no movement to the rest of the frame.
  w.moveX = w.moveY = 0;
  if (demoMode == 0) {
    // Read every frame, so a press made while dead or invincible is used up, not kept for later.
    const bool suicideAsked = takeSuicideRequest(ctx);
    if (alive() && w.invincible == 0 && suicideAsked) startSuicide(ctx);
  }
  if (demoMode == 0 && alive()) {
    const ControlInput c = readControls(ctx);
    w.moveX = c.moveX;
    w.moveY = c.moveY;
    w.aimAngle = c.aimAngle;
    // Updating before drawing shows the ship at this frame's position. The draw state is reset
    // before the pointer is drawn.
    w.player->update(ctx, w.moveX, w.moveY, w.aimAngle);
    w.player->draw(ctx);
    ctx.gfx.resetDrawState();
    if (s.controlScheme == ControlScheme::KeyboardAndMouse) drawMousePointer(ctx);
  }
  // pauseGuard is set to 0 here, and it must exceed 30 again before the button can request another
  // pause.
  if (demoMode == 0 && s.controlScheme == ControlScheme::Joystick && w.pauseGuard > 30 &&
      in.joyButtonDown(s.joyPort, s.joyPauseButton)) {
    w.pauseRequested = 1;
    w.pauseGuard = 0;
  }
}

bool newGame::takeSuicideRequest(GameContext& ctx) {
  const Settings& s = ctx.settings;
  Input& in = ctx.input;
  const bool key = in.keyHit(s.keySuicide) > 0;
  // The button is read with joyButtonDown, not a hit count like the key and the mouse.
  const bool button = s.controlScheme == ControlScheme::Joystick && in.joyButtonDown(s.joyPort, s.joySuicideButton);
  const bool mouse = s.controlScheme == ControlScheme::KeyboardAndMouse && in.mouseHit(s.mouseSuicideButton) > 0;
  return key || button || mouse;
}

void newGame::multiplierStep(GameContext& ctx) {
  // Once nextMultiplierIn reaches 0 or less, the multiplier steps 1 to 2 (next in 400), 2 to 4
  // (next in 600), then 4 to 10. The -1 set at x10 no longer returns early, but 10 matches no
  // branch, so nothing further happens.
  if (nextMultiplierIn > 0) return;
  const playerObject& p = *current->player;
  // One stage per frame at most.
  if (multiplier == 4) {
    multiplier = 10;
    nextMultiplierIn = -1;
    addText(ctx, p.x, p.y, 0.4f, "Score Multiplier x10");
  } else if (multiplier == 2) {
    multiplier = 4;
    nextMultiplierIn = 600;
    addText(ctx, p.x, p.y, 0.4f, "Score Multiplier x4");
  } else if (multiplier == 1) {
    multiplier = 2;
    nextMultiplierIn = 400;
    addText(ctx, p.x, p.y, 0.4f, "Score Multiplier x2");
  }
}

}  // namespace zen
