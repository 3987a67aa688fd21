/*
 * Records the draw calls of several game scenes into Scene values and summarises them. Each scene
 * builds its own HeadlessGame and attaches a Recorder that hooks the stamping graphics' present
 * callback. It then steps frames through a lead-in that keeps nothing, and after that keeps each
 * presented frame as DrawOps until the limit. Images and texts are stored once per scene and
 * referred to by index, and the fonts are copied when the Recorder is destroyed.
 */
#include "bench/DrawStream.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "gameplay/NewGame.h"
#include "gameplay/WaveScreen.h"
#include "core/ScreenStack.h"
#include "shell/TitleScreen.h"

namespace zen::bench {

double Scene::drawsPerFrame() const {
  double n = 0;
  for (const auto& f : frames) n += static_cast<double>(f.size());
  // Mean draw count per kept frame; 0 when nothing was kept.
  return frames.empty() ? 0 : n / static_cast<double>(frames.size());
}

double Scene::coveredMpixPerFrame() const {
  double px = 0;
  for (const auto& f : frames)
    for (const DrawOp& op : f) px += std::fabs(op.w * op.scaleX * op.h * op.scaleY);
  return frames.empty() ? 0 : px / 1e6 / static_cast<double>(frames.size());
}

std::vector<std::pair<std::string, double>> Scene::coveredByImage() const {
  std::map<std::string, double> px;
  for (const auto& f : frames) {
    for (const DrawOp& op : f) {
      // Indexed by DrawOp::Kind, so Image (0) maps to the unused empty string.
      const char* kinds[] = {"", "<rect>", "<oval>", "<text>"};
      std::string key = op.kind == DrawOp::Image ? imagePaths[op.ref] : kinds[op.kind];
      if (auto slash = key.find_last_of('/'); slash != std::string::npos) key = key.substr(slash + 1);
      px[key] += std::fabs(op.w * op.scaleX * op.h * op.scaleY);
    }
  }
  std::vector<std::pair<std::string, double>> out;
  for (auto& [k, v] : px) out.emplace_back(k, frames.empty() ? 0 : v / 1e6 / static_cast<double>(frames.size()));
  // Sorted by area per frame, largest first; ties keep no particular order.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

namespace {

// Converts the headless records of the frames it is told to keep.
class Recorder {
 public:
  Recorder(HeadlessGame& hg, Scene& scene) : hg_(hg), scene_(scene) {
    scene_.width = hg.ctx.screenWidth;
    scene_.height = hg.ctx.screenHeight;
    hg.gfx().onPresent = [this](const std::vector<DrawRecord>& frame) {
      if (keeping && static_cast<int>(scene_.frames.size()) < limit) keep(frame);
    };
  }
  // Unhooks the callback, which captures this, before the Recorder goes away, and copies every
  // font the game loaded, including those loaded during the lead-in.
  ~Recorder() {
    hg_.gfx().onPresent = nullptr;
    scene_.fonts = hg_.gfx().fonts;
  }
  bool full() const { return static_cast<int>(scene_.frames.size()) >= limit; }
  bool keeping = false;
  int limit = 0;

 private:
  void keep(const std::vector<DrawRecord>& frame) {
    std::vector<DrawOp> ops;
    ops.reserve(frame.size());
    for (const DrawRecord& d : frame) {
      DrawOp op;
      op.blend = static_cast<uint8_t>(d.state.blend);
      op.r = d.state.r, op.g = d.state.g, op.b = d.state.b;
      op.alpha = d.state.alpha;
      op.scaleX = d.state.scaleX, op.scaleY = d.state.scaleY;
      op.rotation = d.state.rotation;
      op.x = d.x, op.y = d.y, op.w = d.w, op.h = d.h;
      op.font = static_cast<int16_t>(d.font);
      switch (d.kind) {
        case DrawRecord::Kind::Image: {
          op.kind = DrawOp::Image;
          // Each distinct handle gets the next dense index on first sight, so the first image
          // drawn in the kept frames becomes index 0.
          auto [it, added] = imageIndex_.try_emplace(d.image, static_cast<int>(scene_.imagePaths.size()));
          if (added) scene_.imagePaths.push_back(hg_.gfx().imageName(d.image));
          op.ref = it->second;
          break;
        }
        case DrawRecord::Kind::Rect:
          op.kind = DrawOp::Rect;
          break;
        case DrawRecord::Kind::Oval:
          op.kind = DrawOp::Oval;
          break;
        case DrawRecord::Kind::Text: {
          op.kind = DrawOp::Text;
          auto [it, added] = textIndex_.try_emplace(d.text, static_cast<int>(scene_.texts.size()));
          if (added) scene_.texts.push_back(d.text);
          op.ref = it->second;
          break;
        }
      }
      ops.push_back(op);
    }
    scene_.frames.push_back(std::move(ops));
  }

  HeadlessGame& hg_;
  Scene& scene_;
  std::map<ImageHandle, int> imageIndex_;
  std::map<std::string, int> textIndex_;
};

// Frames stepped and discarded before keeping starts, so that the screen has filled.
constexpr int kLeadIn = 300;

Scene titleScene(const std::string& dataDir, int frames) {
  Scene scene;
  scene.name = "title";
  // Each scene has its own fixed random seed: 11 here, 100 + wave and 300 + wave below.
  HeadlessGame hg(1024, 768, dataDir, 11);
  hg.ctx.turboMode = 1;
  ScreenStack screens(hg.ctx, nullptr);
  screens.push(std::make_unique<TitleScreen>(hg.ctx));
  Recorder rec(hg, scene);
  rec.limit = frames;
  // Ends once the Recorder is full or after kLeadIn + frames steps, whichever comes first.
  for (int f = 0; !rec.full() && f < kLeadIn + frames; ++f) {
    rec.keeping = f >= kLeadIn;
    screens.frame();
  }
  return scene;
}

Scene waveScene(const std::string& dataDir, int wave, int frames) {
  Scene scene;
  scene.name = "wave" + std::to_string(wave);
  HeadlessGame hg(1024, 768, dataDir, 100 + wave);
  GameContext& ctx = hg.ctx;
  auto game = insaneDemonstration(ctx);
  SoloWave play(ctx, *game, wave);
  Recorder rec(hg, scene);
  rec.limit = frames;
  for (int f = 0; !rec.full() && f < kLeadIn + frames; ++f) {
    rec.keeping = f >= kLeadIn;
    // Held at 0 before each step, whatever the previous step left in it.
    game->current->demoFrames = 0;
    // A non-negative result from the wave ends the loop, so a scene can hold fewer frames than
    // asked.
    if (play.frame() >= 0) break;
  }
  return scene;
}

// A real game without input: the ship waits at the centre until it is shot down, explodes in
// shrapnel and warps back in 150 frames later; the scene runs from the death to the end of the
// warp-in (a little over twice the frames of the other scenes).
Scene respawnScene(const std::string& dataDir, int wave, int frames) {
  Scene scene;
  scene.name = "respawn";
  HeadlessGame hg(1024, 768, dataDir, 300 + wave);
  GameContext& ctx = hg.ctx;
  ctx.turboMode = 1;
  ctx.run.begin(GameMode::Arcade, 3);
  auto game = newGame::Create(ctx, 1, 4);
  game->reset(ctx);
  SoloWave play(ctx, *game, wave);
  Recorder rec(hg, scene);
  rec.limit = 2 * frames + 20;
  // At most 5000 steps, in case the ship is never shot down.
  for (int f = 0; !rec.full() && f < 5000; ++f) {
    // Keeping starts at the first step in which the player is dead and is never turned off again.
    if (game->playerDead) rec.keeping = true;
    if (play.frame() >= 0) break;
  }
  return scene;
}

}  // namespace

std::vector<Scene> recordHeavyScenes(const std::string& dataDir, int frames) {
  std::vector<Scene> scenes;
  scenes.push_back(titleScene(dataDir, frames));
  scenes.push_back(waveScene(dataDir, 45, frames));
  scenes.push_back(waveScene(dataDir, 40, frames));
  scenes.push_back(waveScene(dataDir, 50, frames));
  scenes.push_back(respawnScene(dataDir, 45, frames));
  // Not in the list of heavy scenes, but the busiest the simulation finds: a rescue wave's
  // figures, sparkles and stars.
  scenes.push_back(waveScene(dataDir, 21, frames));
  return scenes;
}

}  // namespace zen::bench
