#pragma once
// A game session driven frame by frame on a hand-built wave.
#include <set>

#include "GameFixture.h"
#include "gameplay/NewGame.h"
#include "gameplay/WaveScreen.h"

namespace zen::test {

class SessionFixture : public GameFixture {
 protected:
  explicit SessionFixture(int width = 640, int height = 480) : GameFixture(width, height) {
    game = newGame::Create(ctx, 1, 4);
    game->reset(ctx);
    ctx.run.begin(GameMode::Arcade, 1);
    ctx.settings.controlScheme = 1;
    ctx.saveSettings = [this] { ++settingsSaves; };
  }

  // Answers the game's requests in no frame of their own: the pause menu with pauseMenu(), the
  // name entry by noting the table and the score.
  ScreenStack::Answer answer() {
    return [this](GameContext&, const ScreenRequest& request) {
      return std::make_unique<ImmediateScreen>([this, request](GameContext&) {
        if (request.kind == ScreenRequest::Kind::Pause) return pauseMenu();
        nameEntries.push_back({request.table, request.score});
        return 0;
      });
    };
  }
  // Loads wave n, spawns it and runs its warp-in; the play has begun when it returns.
  void startWave(int n) { play = std::make_unique<SoloWave>(ctx, *game, n, answer()); }

  // Begins the play of a wave holding only the given enemies. Unless clearable, the clear test
  // never holds (the enemy count and the rescue total are out of reach).
  void bareWave(int wave, EnemyList enemies = {}, bool clearable = false) {
    game->wave = wave;
    game->waveDisplay = wave;
    game->enemies = std::move(enemies);
    game->rescuables.clear();
    game->enemiesLeftAtClear = clearable ? 0 : 1000;
    game->rescuableTotal = clearable ? 0 : 1000;
    game->rescuesToLaser = 1000;
    ctx.run.restartWaveFrame();
    atWarpFrame(ctx.run, 150);
    game->beginPlay(ctx);
    play = std::make_unique<SoloWave>(ctx, *game, answer());
  }

  // Runs up to n frames; how the wave ended when it did (0 over, 1 the game ended), else -1.
  int frames(int n) {
    for (int i = 0; i < n; ++i) {
      const int r = step();
      if (r >= 0) return r;
    }
    return -1;
  }
  int step() {
    ++framesRun;
    const int r = play->frame();
    noteNewTexts();
    if (r >= 0) lastResult = r;
    return r;
  }
  // Runs until the condition holds (checked after each frame) or limit frames; frames run.
  template <typename Pred>
  int framesUntil(Pred done, int limit = 5000) {
    for (int i = 1; i <= limit; ++i) {
      if (step() >= 0 || done()) return i;
    }
    return -1;
  }

  WavePlay& w() { return *game->current; }
  playerObject& player() { return *w().player; }

  std::shared_ptr<enemy> makeEnemy(int k, float x, float y, int hitPoints, Img image = Img::Grunt3) {
    auto e = enemy::Create(ctx, {.x = x, .y = y, .image = image, .kind = k, .speed = 1});
    e->hitPoints = hitPoints;
    return e;
  }
  // A player shot that is at (x, y) when the next enemy pass looks.
  std::shared_ptr<bullet2> shootAt(float x, float y) {
    auto b = bullet2::Create(ctx, x - 2, y, 1, Img::Bullet, 90, 0, 1, 1);
    w().playerShots.push_back(b);
    return b;
  }
  // An enemy shot resting on the player.
  void enemyShotOnPlayer() {
    auto b = bullet2::Create(ctx, player().x - 2, player().y, 0, Img::BaddieBullet, 90, 0, 1, 1);
    w().enemyShots.push_back(b);
  }
  void hitKey(int vk) {
    input.pressKey(vk);
    input.releaseKey(vk);
  }

  // Floating texts as they were created: (frame, message, x, y).
  struct MadeText {
    int frame;
    std::string message;
    float x, y;
  };
  std::vector<MadeText> madeTexts;
  const MadeText* made(const std::string& message) const {
    for (const auto& t : madeTexts) {
      if (t.message == message) return &t;
    }
    return nullptr;
  }

  std::unique_ptr<newGame> game;
  std::unique_ptr<SoloWave> play;
  int settingsSaves = 0;
  int pauseMenus = 0;
  int pauseAnswer = 0;
  // The pause menu: 1 is "Exit To Menu".
  std::function<int()> pauseMenu = [this] {
    ++pauseMenus;
    return pauseAnswer;
  };
  int lastResult = -1;
  int framesRun = 0;
  std::vector<std::pair<std::string, int>> nameEntries;

 private:
  void noteNewTexts() {
    if (!game->current) return;
    for (const auto& t : game->current->texts) {
      if (seen_.insert(t).second) madeTexts.push_back({framesRun, t->message, t->x, t->y});
    }
  }
  std::set<std::shared_ptr<text>> seen_;  // held, so no address is reused
};

}  // namespace zen::test
