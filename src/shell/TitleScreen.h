#pragma once
// The title screen, the bottom of the screen stack: backdrop, fountains, sparks, the centre fan
// and the menus, and from there the games the menus ask for.
#include <array>
#include <memory>
#include <optional>

#include "backdrop/RadialStream.h"
#include "backdrop/Starfield3D.h"
#include "core/GameContext.h"
#include "core/Screen.h"
#include "frontend/MenuTree.h"
#include "gameplay/NewGame.h"
#include "gameplay/Runs.h"
#include "scores/ScoreTable.h"
#include "shell/DisplayModes.h"
#include "shell/Particle2D.h"
#include "shell/TitleBullet.h"

namespace zen {

class TitleScreen : public Screen {
 public:
  // Creates the two game sessions, builds the menus and sets the title screen up.
  explicit TitleScreen(GameContext& ctx);
  // Backdrop, decorations and the menus, up to the picture.
  Next step(GameContext& ctx) override;
  // Trails, the idle count and the games asked for; leaves after "End" (the settings are not written).
  Next afterFrame(GameContext& ctx) override;
  // A game has left, or the key capture with its key.
  void resume(GameContext& ctx, int result) override;

  // --- for tests ---
  MenuBook& menus() { return menus_; }
  newGame& playerGame() { return *playerGame_; }
  int idleCounter() const { return idleCounter_; }
  bool quitting() const { return menus_.quitRequested; }
  const TitleBulletList& fountains() const { return fountains_; }
  const TitleBulletList& centreFan() const { return centre_; }
  const ParticleList& sparks() const { return sparks_; }
  const OnlineScores& scores() const { return scores_; }
  // For the name entry: the scores it is sent with and the run's star stream.
  OnlineScores& onlineScores() { return scores_; }
  RadialStream& stream() { return *stream_; }

 private:
  void setUp();
  void backdropFrame();
  void decorations();
  // The work after the picture, from where it stopped; a game to play goes on top first.
  std::optional<Next> afterWork();
  void trails();
  Next afterMenuStep(std::optional<int> keyBox);
  void refreshAfterGame();
  std::unique_ptr<Screen> makeRun(RunScreen::Kind kind);

  GameContext& ctx_;
  std::unique_ptr<newGame> playerGame_, demoGame_;
  OnlineScores scores_;
  DisplayModes displayModes_;
  MenuBook menus_;
  std::shared_ptr<RadialStream> stream_;
  std::shared_ptr<FpsCounter> fps_;
  std::shared_ptr<starfield3D> starfield_;
  std::array<float, 3> spin_{};

  TitleBulletList fountains_, centre_;
  ParticleList sparks_;
  float swingAngle_ = 11, swingStep_ = 0.75f, phase_ = 0;
  float fanOriginY_ = 0;  // fixed at set-up, also across display re-opens
  int fountainCounter_ = 0, centreCounter_ = 0, sparkCounter_ = 0;
  int frameCounter_ = 0, idleCounter_ = 0;
  int idleX_ = 0, idleY_ = 0;
  bool refresh_ = false;
  // Where the after-picture work goes on once the game put on top of the title has left.
  enum class After { Trails, Demonstration, Arcade, Extend };
  After after_ = After::Trails;
  bool capturingKey_ = false;  // the key capture is on top
  int capturedKey_ = 0;
};

}  // namespace zen
