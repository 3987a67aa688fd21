/*
 * Sets up a headless back end, input, frame pump and game context for enemy tests. Every image in
 * kImageSizes is created at its listed size under its path, and every sound slot is registered
 * under its file path. The constructor sizes the screen, seeds the random generator and sets
 * difficulty 1. The other helpers set the wave clock, resize the screen, map an image handle back
 * to its Img, and build an enemy with common defaults.
 */
#pragma once
// A headless arena for enemy tests: a context with fake images of the game's real sizes.
#include <memory>
#include <string>

#include "core/GameContext.h"
#include "gameplay/RunClocks.h"
#include "gameplay/Enemy.h"
#include "gameplay/Rescuable.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen::test {

// An image id and the width and height it is created at.
struct ImageSpec {
  Img image;
  int w, h;
};

// The sizes the asset generator gives the game's images.
inline constexpr ImageSpec kImageSizes[] = {
    {Img::Blueflat, 32, 32},      {Img::Bullet, 32, 8},      {Img::Rescuable, 32, 32},
    {Img::Rescuable2, 32, 32},    {Img::Boss49, 128, 128},   {Img::Asteroid1, 32, 32},
    {Img::BaddieBullet, 16, 16},  {Img::BigBoss, 192, 192},  {Img::Crawler1, 32, 32},
    {Img::Electrode1, 32, 32},    {Img::Fourway, 40, 40},    {Img::Generator, 40, 40},
    {Img::Grunt3, 32, 32},        {Img::Grunt4, 32, 32},     {Img::Grunt8, 64, 64},
    {Img::Grunt2, 32, 32},        {Img::Grunt5, 32, 32},     {Img::Grunt9, 32, 32},
    {Img::Grunt11, 32, 32},       {Img::Grunt12, 96, 96},    {Img::Grunt14, 48, 48},
    {Img::Launcher, 32, 32},      {Img::Invincible, 32, 32}, {Img::InvLauncher, 32, 32},
    {Img::LaserCrawler1, 32, 32}, {Img::Orbiter1, 32, 32},   {Img::Orbiter2, 32, 32},
    {Img::Ringshot, 48, 24},      {Img::Rocket, 16, 32},     {Img::Shuriken, 32, 32},
    {Img::SpikyBall, 32, 32},     {Img::Spinner, 32, 32},    {Img::Spreader, 32, 32},
    {Img::Threeway, 32, 32},      {Img::TripleRing, 32, 32}, {Img::Zap, 32, 12},
    {Img::Blob, 16, 16},          {Img::BlueSpark, 32, 32},  {Img::RedSpark, 32, 32},
    {Img::YellowSpark, 32, 32},   {Img::Star, 8, 8},         {Img::Shrap, 6, 6},
};

class Arena {
 public:
  // Defaults are 1024x768 and seed 12345, so every arena starts with the same random sequence.
  explicit Arena(int width = 1024, int height = 768, uint64_t seed = 12345)
      : pump(backend, input), ctx(backend, input, pump) {
    for (const ImageSpec& s : kImageSizes)
      ctx.images[static_cast<int>(s.image)] = graphics().addImage(s.w, s.h, std::string(imagePath(s.image)));
    for (int i = 0; i < static_cast<int>(Snd::Count); ++i)
      ctx.sounds[i] = backend.headlessAudio().addSound(std::string(kSoundFiles[i].path));
    // The screen is sized before any enemy is made, because enemy tests depend on the resulting
    // scale; BossTest expects a factor of 1.6 at 1024x768.
    resize(width, height);
    ctx.rng.seed(seed);
    atDifficulty(ctx.run, 1);
  }

  void atWaveFrame(int frame) { test::atWaveFrame(ctx.run, frame); }

  // Only the scale is recomputed here, not the projection.
  void resize(int width, int height) {
    ctx.screenWidth = width;
    ctx.screenHeight = height;
    ctx.computeScale();
  }

  HeadlessGraphics& graphics() { return backend.headlessGraphics(); }
  HeadlessAudio& audio() { return backend.headlessAudio(); }
  Img imageOf(ImageHandle h) const {
    // A linear search where the first slot holding the handle wins; Img::None means no slot holds
    // it.
    for (int i = 0; i < static_cast<int>(Img::Count); ++i)
      if (ctx.images[i] == h) return static_cast<Img>(i);
    return Img::None;
  }

  // An enemy of a kind at a point, with the spawner's usual defaults.
  std::shared_ptr<enemy> make(int kind, Img image, float x, float y, float speed = 1, int fires = 0) {
    // The one speed sets both speed and speedY, and bulletSpeed is fixed at 2. An enemy does not
    // fire unless fires is given.
    return enemy::Create(ctx, {.x = x,
                               .y = y,
                               .image = image,
                               .kind = kind,
                               .fires = fires,
                               .speed = speed,
                               .speedY = speed,
                               .bulletSpeed = 2});
  }

  // Declaration order matters: pump is built from backend and input, and ctx from all three, so
  // these members must stay in this order.
  HeadlessBackend backend;
  Input input;
  FramePump pump;
  GameContext ctx;
};

}  // namespace zen::test
