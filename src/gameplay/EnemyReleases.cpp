// What generators, launchers and hunters let loose into the arena.
#include "core/GameContext.h"
#include "gameplay/EnemyKinds.h"
#include "gameplay/EnemySteps.h"

namespace zen {

using namespace kinds;

namespace {

// A counter "reaches" its interval only by counting up to it: an interval of 0 or less never comes round,
// so a broken interval cannot flood the arena.
bool countUpTo(int& counter, int interval) {
  counter += 1;
  if (counter != interval) return false;
  counter = 0;
  return true;
}

// A random whole number in [-limit, limit] that is never 0.
int nonZeroIn(GameContext& ctx, int limit) {
  int v = ctx.rng.intIn(-limit, limit);
  return v == 0 ? 1 : v;
}

}  // namespace

int enemy::generatorTick(GameContext& ctx) {
  if (!kGenerators.has(kind)) return 0;
  if (!countUpTo(fireCounter, fireInterval)) return 0;
  if (releaseCount >= releaseLimit) return 0;
  releaseCount += 1;  // counted even when it falls before the release frames and is lost
  return releaseFrame(ctx.run.waveFrame()) ? 1 : 0;
}

int enemy::launcherTick(GameContext&) {
  if (!kLaunchers.has(kind)) return 0;
  return countUpTo(fireCounter, fireInterval) ? 1 : 0;
}

std::shared_ptr<enemy> enemy::releaseChild(GameContext& ctx) const {
  if (kind == kind::shurikenGenerator) {
    const float bearing = static_cast<float>(ctx.rng.intIn(0, 359));
    const int limit = static_cast<int>(childSpeed);
    const int vx = nonZeroIn(ctx, limit);
    const int vy = nonZeroIn(ctx, limit);
    return Create(ctx, {.x = x,
                        .y = y,
                        .bearing = bearing,
                        .image = Img::Shuriken,
                        .kind = kind::shuriken,
                        .speed = static_cast<float>(vx),
                        .speedY = static_cast<float>(vy)});
  }
  const ImageSize grunt = imageSize(ctx, Img::Grunt5);
  const int dx = ctx.rng.intIn(-(grunt.w / 2), grunt.w / 2);
  const int dy = ctx.rng.intIn(-(grunt.h / 2), grunt.h / 2);
  const float bearing = static_cast<float>(ctx.rng.intIn(0, 359));
  auto child = Create(ctx, {.x = x + static_cast<float>(dx),
                            .y = y + static_cast<float>(dy),
                            .bearing = bearing,
                            .image = Img::Grunt2,
                            .kind = kind::spawnedGrunt,
                            .speed = childSpeed});
  child->setImageAngleOffset(180);
  return child;
}

std::shared_ptr<enemy> enemy::greenMine(GameContext& ctx, float x, float y, float mineSpeed) {
  const float bearing = static_cast<float>(ctx.rng.intIn(0, 359));
  auto mine = Create(
      ctx, {.x = x, .y = y, .bearing = bearing, .image = Img::BaddieBullet, .kind = kind::grunt, .speed = mineSpeed});
  mine->setImageAngleOffset(90);
  mine->blendMode = kBlendAdditive;
  mine->red = 0;
  mine->green = 255;
  mine->blue = 0;
  return mine;
}

}  // namespace zen
