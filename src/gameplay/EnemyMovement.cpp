// The movement pass: each kind takes the steps its rule names, always in this order.
#include "core/GameContext.h"
#include "core/Geometry.h"
#include "gameplay/EnemyKinds.h"
#include "gameplay/EnemySteps.h"

namespace zen {
namespace {

using namespace kinds;

// Edge margin that keeps bouncers and wrapping skimmers on screen.
constexpr float kEdge = 5;
// Crawlers sit this far inside their edge.
constexpr float kCrawlerInset = 15;

// The drawn position sits on an ellipse round the anchor; at orbitAngle 0 it is orbitRadiusX to
// the anchor's side on the x axis, level with it.
void placeOnOrbit(enemy& e) {
  e.drawX = e.x + e.orbitRadiusX * cosDeg(e.orbitAngle);
  e.drawY = e.y + e.orbitRadiusY * sinDeg(e.orbitAngle);
}

// The angle only advances once the wave is under way, but the drawn position is placed every frame
// so it follows a moving anchor.
void orbit(const GameContext& ctx, enemy& e, bool underWay) {
  if (underWay) e.orbitAngle += e.orbitSpeed * ctx.scaleX;
  placeOnOrbit(e);
}

// speed is added unscaled and the wrap puts x just off the left edge at -10; the drawn point is 15
// scaled units out along the facing.
void skim(const GameContext& ctx, enemy& e) {
  e.x += e.speed;
  if (e.x >= static_cast<float>(ctx.screenWidth) - kEdge) e.x = -10;
  e.drawX = e.x + 15 * ctx.scaleX * cosDeg(e.facing);
  e.drawY = e.y + 15 * ctx.scaleY * sinDeg(e.facing);
}

void home(const GameContext& ctx, enemy& e, Facing facing, float px, float py, bool underWay) {
  const float toPlayer = pointBearing(e.x, e.y, px, py);
  if (facing == Facing::AtPlayer)
    e.facing = toPlayer;
  else if (facing == Facing::Up)
    e.facing = 0;
  // currentSpeed is refreshed from speed only once under way, so before that the enemy moves at
  // its start speed, which is 0 unless set.
  if (underWay) e.currentSpeed = e.speed * ctx.scaleX;
  e.moveAngle = toPlayer - 90;
  e.x += e.currentSpeed * cosDeg(e.moveAngle);
  e.y += e.currentSpeed * sinDeg(e.moveAngle);
}

// The anchor never moves here; only the orbit advances.
void swing(const GameContext& ctx, enemy& e, Facing facing, bool underWay) {
  if (facing == Facing::Down)
    e.facing = 180;
  else if (facing == Facing::AtCentreFromDrawn)
    e.facing = pointBearing(e.drawX, e.drawY, ctx.screenWidth / 2, ctx.screenHeight / 2);
  orbit(ctx, e, underWay);
}

void circle(const GameContext& ctx, enemy& e, float px, float py, bool underWay) {
  if (underWay) {
    e.moveAngle += 5;
    e.orbitAngle += e.orbitSpeed * ctx.scaleX;
  }
  // Integer halving before the cast: an odd width of 801 centres on 400, and moveAngle gaining 5 a
  // frame takes the anchor round the centre every 72 frames.
  e.x = static_cast<float>(ctx.screenWidth / 2) + 15 * ctx.scaleX * cosDeg(e.moveAngle);
  e.y = static_cast<float>(ctx.screenHeight / 2) + 15 * ctx.scaleY * sinDeg(e.moveAngle);
  placeOnOrbit(e);
  e.facing = pointBearing(e.x, e.y, px, py);
}

// Moves a whole step even when closer than that, and leaves the value unchanged only when it
// equals the goal exactly.
void stepToward(float& value, float goal, float step) {
  if (value < goal)
    value += step;
  else if (value > goal)
    value -= step;
}

// Exact comparisons: a crawler is placed exactly on its inset line and nothing else moves it across.
void crawl(const GameContext& ctx, enemy& e, float px, float py, bool underWay) {
  if (underWay) {
    const float bottom = static_cast<float>(ctx.screenHeight) - kCrawlerInset;
    const float right = static_cast<float>(ctx.screenWidth) - kCrawlerInset;
    // Edges are tested top, bottom, left, right; a crawler on none of the four inset lines keeps
    // its moveAngle and does not move.
    if (e.y == kCrawlerInset) {
      e.moveAngle = 180;
      stepToward(e.x, px, e.speed * ctx.scaleX);
    } else if (e.y == bottom) {
      e.moveAngle = 0;
      stepToward(e.x, px, e.speed * ctx.scaleX);
    } else if (e.x == kCrawlerInset) {
      e.moveAngle = 90;
      stepToward(e.y, py, e.speedY * ctx.scaleY);
    } else if (e.x == right) {
      e.moveAngle = 270;
      stepToward(e.y, py, e.speedY * ctx.scaleY);
    }
  }
  // Runs every frame, so the facing follows moveAngle even before the wave is under way.
  e.facing = e.moveAngle;
}

void bounce(const GameContext& ctx, enemy& e) {
  e.moveAngle += 5;
  e.x += e.speed * ctx.scaleX;
  e.y += e.speedY * ctx.scaleY;
  const float right = static_cast<float>(ctx.screenWidth) - kEdge;
  const float bottom = static_cast<float>(ctx.screenHeight) - kEdge;
  if (e.x < kEdge) {
    e.speed = -e.speed;
    e.x = kEdge;
  }
  // Reflect and clamp: with a width of 800 the right limit is 795, so x = 797 is set back to 795
  // and speed changes sign.
  if (e.x > right) {
    e.speed = -e.speed;
    e.x = right;
  }
  if (e.y < kEdge) {
    e.speedY = -e.speedY;
    e.y = kEdge;
  }
  if (e.y > bottom) {
    e.speedY = -e.speedY;
    e.y = bottom;
  }
  e.facing = e.moveAngle;
}

}  // namespace

// Skim, home, orbit, swing, circle and crawl run on every frame and use underWay themselves;
// bounce, spin and turn are skipped entirely until the wave is under way.
void moveStep(GameContext& ctx, enemy& e, float px, float py) {
  const MoveRule& rule = moveRule(e.kind);
  const unsigned steps = rule.steps;
  if (steps == 0) return;
  const bool underWay = underWayFrame(ctx.run.waveFrame());

  if (steps & kSkim) skim(ctx, e);
  if (steps & kHome) home(ctx, e, rule.facing, px, py, underWay);
  if (steps & kOrbit) {
    // Facing is taken from the previous frame's drawn position, before orbit moves it.
    e.facing = pointBearing(e.drawX, e.drawY, px, py);
    orbit(ctx, e, underWay);
  }
  if (steps & kSwing) swing(ctx, e, rule.facing, underWay);
  if (steps & kCircle) circle(ctx, e, px, py, underWay);
  if (steps & kCrawl) crawl(ctx, e, px, py, underWay);
  if (!underWay) return;
  if (steps & kBounce) bounce(ctx, e);
  if (steps & kSpin) e.facing += e.spinRate;
  if (steps & kTurn) e.facing += e.speed;
}

}  // namespace zen
