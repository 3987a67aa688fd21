#pragma once
// One game from its first wave to "Game Over": the waves, the in-game frame, scoring, deaths and
// respawns. Also plays the unattended demonstration game (demoMode). The wave screen
// (WaveScreen.h) runs its pieces frame by frame on the screen stack.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backdrop/RadialStream.h"
#include "backdrop/Starfield3D.h"
#include "gameplay/Bonus.h"
#include "gameplay/Bullet2.h"
#include "gameplay/Enemy.h"
#include "gameplay/Explosion.h"
#include "gameplay/FpsCounter.h"
#include "gameplay/Player.h"
#include "gameplay/Rescuable.h"
#include "gameplay/ShrapnelBlast.h"
#include "gameplay/Text.h"
#include "gameplay/WarpBurst.h"
#include "gameplay/WaveData.h"

namespace zen {

struct GameContext;

// What the play of one wave owns: made fresh by beginPlay, dropped by endPlay.
struct WavePlay {
  std::shared_ptr<playerObject> player;
  TextList texts;
  ExplosionList explosions;
  ShrapnelList shrapnels;
  BulletList playerShots, enemyShots;
  BonusList bonuses;
  int waveEndCountdown = 250;  // 1000 in waves 11, 21, 31 and 41
  int rescueCombo = 0, fireCooldown = 0, pauseGuard = 0, demoFrames = 0, respawnFrame = 0, suicideEndFrame = 0;
  int pauseRequested = 0, suicideActive = 0, invincible = 0, waveCleared = 0, waveOver = 0, gameOver = 0;
  float moveX = 0, moveY = 0, aimAngle = 0;
  int frameScore = 0;
};

class newGame {
 public:
  int shotCount = 0;     // kills since the last death ("Shot ...x100")
  int rescuedCount = 0;  // rescues since the last death ("Collected ...x100")
  int wave = 0;
  int lives = 4;                                 // spare lives; the game ends below 0
  std::vector<std::shared_ptr<waveData>> waves;  // w01..w50
  int multiplier = 1;
  int nextMultiplierIn = 100;  // -1 once the multiplier is 10
  int tripleShots = 0;
  EnemyList enemies;
  RescuableList rescuables;
  int enemiesLeftAtClear = 0;  // the wave's indestructible enemies
  int rescuesToLaser = 0;
  int laserShots = 0;
  std::shared_ptr<starfield3D> starfield;
  std::array<float, 3> starfieldSpin{};
  int playerDead = 0;
  int tripleDropCounter = 0, oneUpDropCounter = 0, scoreDropCounter = 0;
  int rescuableTotal = 0;
  int coolAwarded = 0;
  int demoMode = 0;
  int raveMusicPlaying = 0, technoMusicPlaying = 0;
  int waveDisplay = 0;
  int firstWave = 1;

  // Run-wide pieces: each session makes its own, and the shell may hand the same ones to its
  // title screen and to both sessions so the star stream and the counter run on between them.
  std::shared_ptr<RadialStream> stream;
  std::shared_ptr<WarpBurst> warp;
  std::shared_ptr<FpsCounter> fps;

  // The running wave while it is played (from beginPlay to endPlay).
  std::unique_ptr<WavePlay> current;

  // The first argument is not used; lives is the second.
  static std::unique_ptr<newGame> Create(GameContext& ctx, int unused, int lives);
  void reset(GameContext& ctx);
  // Loads wave n (1..50) and spawns it; its warp-in (warpFrame, afterWarpFrame, endWarpIn)
  // follows, then endWaveStart.
  void beginWave(GameContext& ctx, int n);
  void endWaveStart(GameContext& ctx);

  void beginPlay(GameContext& ctx);
  void endPlay() { current.reset(); }

  // A play frame in pieces. beginPlayFrame: the bookkeeping; true when the pause menu opens
  // first (resumeFromPause then takes its result, 1 = "Exit To Menu"). drawPlayFrame: every step
  // up to the picture. afterPlayPicture: the work after it, up to the deaths; true when it ended
  // a demonstration.
  bool beginPlayFrame(GameContext& ctx);
  void resumeFromPause(GameContext& ctx, int result);
  void drawPlayFrame(GameContext& ctx);
  bool afterPlayPicture(GameContext& ctx);
  // Death and suicide steps: true when the ship is due back (respawnBegin, a warp-in, respawnEnd).
  bool deathStep(GameContext& ctx);
  bool suicideStep(GameContext& ctx);
  // Back at the centre after a death (full) or a suicide (keeps multiplier, counts and triple shots).
  void respawnBegin(GameContext& ctx, bool afterDeath);
  void respawnEnd(GameContext& ctx, bool afterDeath);

  // One frame of a warp-in, the trails after it, and the end of the warp-in.
  void warpFrame(GameContext& ctx);
  void afterWarpFrame(GameContext& ctx);
  void endWarpIn(GameContext& ctx);

  // "Game Over": the jingle, then each of its frames; the table its score is entered in, if any.
  void beginGameOver(GameContext& ctx);
  void gameOverFrame(GameContext& ctx);
  std::optional<std::string> gameOverTable(const GameContext& ctx) const;

  // Not dead and not blowing itself up. Inline: asked once per enemy shot every frame.
  bool alive() const { return playerDead == 0 && (!current || current->suicideActive == 0); }

 private:
  // Frame steps.
  void spawnSparkles(GameContext& ctx);
  void waveTexts(GameContext& ctx);
  void drawBackdrop(GameContext& ctx);
  void updateEffects(GameContext& ctx);
  void enemyPass(GameContext& ctx, const std::shared_ptr<enemy>& e);
  // True when the shot destroyed the enemy.
  bool hit(GameContext& ctx, const std::shared_ptr<enemy>& e, const std::shared_ptr<bullet2>& b);
  void enemyShotsStep(GameContext& ctx);
  void rescuablesStep(GameContext& ctx);
  void volleyStep(GameContext& ctx);
  void playerShotsStep(GameContext& ctx);
  void bonusesStep(GameContext& ctx);
  void controlsStep(GameContext& ctx);
  void textsStep(GameContext& ctx);
  void multiplierStep(GameContext& ctx);
  void invincibilityTrail(GameContext& ctx);
  void clearTest(GameContext& ctx);
  void endOfWaveStep(GameContext& ctx);
  // A demonstration ends after 500 frames or on a click (which also draws its invitation).
  bool demoOver(GameContext& ctx);

  // Events.
  void death(GameContext& ctx);
  void rescue(GameContext& ctx, const std::shared_ptr<rescuable>& r);
  void pickup(GameContext& ctx, int kind, const bonus& at);
  void dropBonus(GameContext& ctx, float x, float y, int kind);
  // Reads (and so uses up) this frame's suicide key, mouse button or joystick button.
  bool takeSuicideRequest(GameContext& ctx);
  void startSuicide(GameContext& ctx);
  void traceFrame(GameContext& ctx) const;

  // Effects, appended to the running wave's lists.
  void addText(GameContext& ctx, float x, float y, float scale, std::string message);
  shrapnelBlast& addBurst(GameContext& ctx, float x, float y, int count, int r, int g, int b, Img image,
                          bool scattered = false);
  void addExplosion(GameContext& ctx, float x, float y, float size, int r, int g, int b);
  void playZap(GameContext& ctx);
  // Vertical place of the end-of-wave texts, kept on screen.
  float endTextY(const GameContext& ctx) const;
};

}  // namespace zen
