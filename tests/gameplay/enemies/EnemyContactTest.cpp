/*
 * Checks enemy contact and hit boxes, the recoil push and the pairwise separation pass, each on
 * enemies built by the test Arena in its 1024 x 768 context, where one reference pixel is 1.6
 * display pixels. Box checks probe with zero-size rectangles just inside and just outside each
 * edge, which pins a box's centre and size to within 0.05 pixels. Recoil and separation tests
 * place enemies, call one method once and compare coordinates with hand-worked offsets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Geometry.h"
#include "gameplay/enemies/Arena.h"

namespace zen {
namespace {

using test::Arena;

// Axis-aligned rectangle in display pixels, given by its top-left corner and its size.
struct Box {
  float left, top, w, h;
};

// Probes a box with single points just inside and just outside each of its four sides.
void expectBox(const std::function<int(float, float)>& hits, Box b) {
  // Each probe sits on the box's centre line, so it tests one edge only, and hits must return
  // exactly 1 or 0. For the grunt's contact box, centred(300, 300, 25.6, 25.6) has its left edge
  // at 287.2, so the probes land at 287.25 (inside) and 287.15 (outside).
  const float e = 0.05f, cx = b.left + b.w / 2, cy = b.top + b.h / 2;
  EXPECT_EQ(hits(b.left + e, cy), 1) << "inside left";
  EXPECT_EQ(hits(b.left - e, cy), 0) << "outside left";
  EXPECT_EQ(hits(b.left + b.w - e, cy), 1) << "inside right";
  EXPECT_EQ(hits(b.left + b.w + e, cy), 0) << "outside right";
  EXPECT_EQ(hits(cx, b.top + e), 1) << "inside top";
  EXPECT_EQ(hits(cx, b.top - e), 0) << "outside top";
  EXPECT_EQ(hits(cx, b.top + b.h - e), 1) << "inside bottom";
  EXPECT_EQ(hits(cx, b.top + b.h + e), 0) << "outside bottom";
}

// Turns a centre and a size into a Box. For example, centred(300, 300, 51.2, 51.2) gives left and
// top 274.4.
Box centred(float cx, float cy, float w, float h) { return {cx - w / 2, cy - h / 2, w, h}; }

// The anchor (x, y) and the drawn position (drawX, drawY) are set 40 and 20 pixels apart, so each
// expected box shows which of the two points it is centred on.
TEST(EnemyBoxes, ContactAndHitBoxesByKindAndImage) {
  struct Case {
    const char* name;
    int kind;
    Img image;
    Box contact, hit;
  };
  // Anchor (300, 300), drawn position (340, 320), 1024 x 768 (both factors 1.6).
  const float s = 1.6f;
  // Sizes are in reference pixels and are scaled by s. A Grunt2 hit box of 32 becomes 51.2 display
  // pixels and its contact box of 16 becomes 25.6. The spreader's hit box of 40 becomes 64.
  const Case cases[] = {
      {"grunt: half image / whole image", kind::grunt, Img::Grunt2, centred(300, 300, 16 * s, 16 * s),
       centred(300, 300, 32 * s, 32 * s)},
      {"hunter: eighth of its image", kind::hunter, Img::Grunt8, centred(300, 300, 8 * s, 8 * s),
       centred(300, 300, 64 * s, 64 * s)},
      {"large grunt: eighth", kind::grunt, Img::Grunt12, centred(300, 300, 12 * s, 12 * s),
       centred(300, 300, 96 * s, 96 * s)},
      {"orbit grunt: both at the drawn point", kind::orbitGrunt, Img::Grunt5, centred(340, 320, 16 * s, 16 * s),
       centred(340, 320, 32 * s, 32 * s)},
      {"circler", kind::circler, Img::Orbiter1, centred(340, 320, 16 * s, 16 * s), centred(340, 320, 32 * s, 32 * s)},
      {"skimmer", kind::skimmer, Img::Orbiter1, centred(340, 320, 16 * s, 16 * s), centred(340, 320, 32 * s, 32 * s)},
      {"spreader: hit box 1.25 times", kind::spreader, Img::Spreader, centred(300, 300, 16 * s, 16 * s),
       centred(300, 300, 40 * s, 40 * s)},
      {"twin boss: contact at anchor, hit at drawn", kind::twinBoss, Img::Boss49, centred(300, 300, 64 * s, 64 * s),
       centred(340, 320, 128 * s, 128 * s)},
      {"big boss: hit half the image at drawn", kind::bigBoss, Img::BigBoss, centred(300, 300, 96 * s, 96 * s),
       centred(340, 320, 96 * s, 96 * s)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    // The drawn position is overwritten right after creation, so both box checks see (340, 320)
    // whatever make set.
    auto e = arena.make(c.kind, c.image, 300, 300);
    e->drawX = 340;
    e->drawY = 320;
    {
      SCOPED_TRACE("contact");
      // A zero-size rectangle at (x, y) turns touchesRect into a point test.
      expectBox([&](float x, float y) { return e->touchesRect(arena.ctx, x, y, 0, 0); }, c.contact);
    }
    {
      SCOPED_TRACE("hit");
      expectBox([&](float x, float y) { return e->hitByRect(arena.ctx, x, y, 0, 0); }, c.hit);
    }
  }
}

// With Img::None the contact box shrinks to the anchor itself: 300 hits and 300.1 misses. The 20 x
// 20 shot from 290 covers 300, but the one from 301 does not.
TEST(EnemyBoxes, AnEnemyWithoutAnImageHasAPointBoxAndDrawsNothing) {
  Arena arena;
  auto e = arena.make(kind::grunt, Img::None, 300, 300);
  EXPECT_EQ(e->touchesRect(arena.ctx, 300, 300, 0, 0), 1);
  EXPECT_EQ(e->touchesRect(arena.ctx, 300.1f, 300, 0, 0), 0);
  EXPECT_EQ(e->hitByRect(arena.ctx, 290, 290, 20, 20), 1);  // still destroyable by a shot on it
  EXPECT_EQ(e->hitByRect(arena.ctx, 301, 290, 20, 20), 0);

  // The rotation is preset to 33 so the test can show that draw records nothing and leaves the
  // graphics state as it found it.
  arena.graphics().setRotation(33);
  e->draw(arena.ctx);
  EXPECT_TRUE(arena.graphics().currentFrame().empty());
  EXPECT_EQ(arena.graphics().state().rotation, 33);

  // It still lives a normal life: moves, recoils, separates.
  EnemyList list{e, arena.make(kind::grunt, Img::Grunt2, 300, 300)};
  // Frame 60 is past the early frames on which enemies hold still, so update really moves the
  // enemy.
  arena.atWaveFrame(60);
  BulletList shots;
  e->update(arena.ctx, 600, 300, shots);
  e->recoil(arena.ctx);
  e->separate(arena.ctx, list, 600, 300);
  // This asserts only that x stays a finite number after update, recoil and separate run on the
  // zero-size enemy.
  EXPECT_TRUE(std::isfinite(e->x));
}

TEST(EnemyRecoil, HomersAreThrownBackAndExemptKindsStay) {
  Arena arena;
  // A speed of 0.5 is 0.8 display pixels a frame at factor 1.6.
  auto grunt = arena.make(kind::grunt, Img::Grunt2, 300, 300, 0.5f);
  arena.atWaveFrame(60);
  BulletList shots;
  grunt->update(arena.ctx, 300, 100, shots);  // heading straight up at 0.8 a frame
  const float y = grunt->y;
  grunt->recoil(arena.ctx);
  // The net shift is 7 × 1.6 − 0.8 = 10.4 pixels downward, against the upward travel, with no
  // sideways movement.
  EXPECT_NEAR(grunt->y, y + (7 * 1.6f - 0.8f), 1e-4);
  EXPECT_NEAR(grunt->x, 300, 1e-4);

  // An asteroid has no travel speed: pushed 7 reference pixels against its spin angle.
  auto rock = arena.make(kind::asteroid, Img::Asteroid1, 300, 300);
  // With moveAngle 0 the push falls on x alone: 300 − 11.2 = 288.8.
  rock->moveAngle = 0;
  rock->recoil(arena.ctx);
  EXPECT_FLOAT_EQ(rock->x, 300 - 7 * 1.6f);

  // Each exempt kind gets a nonzero currentSpeed, so any push would show. The image is the same
  // for all of them and plays no part.
  const int exempt[] = {kind::crawler, kind::laserCrawler, kind::spreader, kind::circler,
                        kind::skimmer, kind::spikyBall,    kind::twinBoss, kind::bigBoss};
  for (int k : exempt) {
    auto e = arena.make(k, Img::Orbiter1, 300, 300);
    e->currentSpeed = 3;
    e->recoil(arena.ctx);
    EXPECT_EQ(e->x, 300) << "kind " << k;
    EXPECT_EQ(e->y, 300) << "kind " << k;
  }
}

// a at (300, 300) and b at (305, 296) overlap. One call on a moves both by 1.6 on each axis, away
// from each other: b lies right of and above a, so a goes left and down. far does not overlap and
// stays put.
TEST(EnemySeparation, OverlappingPairsArePushedOneReferencePixelApart) {
  Arena arena;
  auto a = arena.make(kind::grunt, Img::Grunt2, 300, 300);
  auto b = arena.make(kind::grunt, Img::Grunt2, 305, 296);
  auto far = arena.make(kind::grunt, Img::Grunt2, 600, 600);
  EnemyList list{a, b, far};
  a->separate(arena.ctx, list, 0, 0);
  EXPECT_FLOAT_EQ(a->x, 300 - 1.6f);
  EXPECT_FLOAT_EQ(b->x, 305 + 1.6f);
  EXPECT_FLOAT_EQ(a->y, 300 + 1.6f);
  EXPECT_FLOAT_EQ(b->y, 296 - 1.6f);
  EXPECT_EQ(far->x, 600);
}

// separate is called from both sides, which shows these kinds are skipped both as the mover and as
// the neighbour.
TEST(EnemySeparation, SpreadersCirclersSkimmersAndShurikensNeitherPushNorArePushed) {
  for (int k : {kind::spreader, kind::circler, kind::skimmer, kind::shuriken}) {
    SCOPED_TRACE("kind " + std::to_string(k));
    Arena arena;
    auto grunt = arena.make(kind::grunt, Img::Grunt2, 300, 300);
    auto other = arena.make(k, Img::Orbiter1, 302, 302);
    EnemyList list{grunt, other};
    grunt->separate(arena.ctx, list, 0, 0);
    other->separate(arena.ctx, list, 0, 0);
    EXPECT_EQ(grunt->x, 300);
    EXPECT_EQ(other->x, 302);
  }
}

// The walk runs through the list from its start, not from the caller, and stops at the first
// crawler. So list order decides which pairs are ever compared.
TEST(EnemySeparation, TheWalkStopsAtTheFirstCrawler) {
  Arena arena;
  auto before = arena.make(kind::grunt, Img::Grunt2, 300, 300);
  auto crawler = arena.make(kind::crawler, Img::Crawler1, 300, 15);
  auto after1 = arena.make(kind::grunt, Img::Grunt2, 302, 302);
  auto after2 = arena.make(kind::grunt, Img::Grunt2, 303, 303);
  EnemyList list{before, crawler, after1, after2};

  // before (300, 300) overlaps after1 (302, 302), but the walk reaches the crawler first.
  before->separate(arena.ctx, list, 0, 0);  // stops at the crawler before reaching the others
  EXPECT_EQ(before->x, 300);
  // after2 (303, 303) meets before (300, 300) ahead of the crawler, and both are pushed 1.6 apart
  // on x.
  after2->separate(arena.ctx, list, 0, 0);  // checks `before` only
  EXPECT_FLOAT_EQ(after2->x, 303 + 1.6f);
  EXPECT_FLOAT_EQ(before->x, 300 - 1.6f);
  EXPECT_EQ(after1->x, 302);  // the two after the crawler are never pushed apart
  crawler->separate(arena.ctx, list, 0, 0);
  EXPECT_EQ(crawler->x, 300);
  EXPECT_EQ(crawler->y, 15);
}

// The spawned grunt has speed 2 and the player is at (100, 500). other (310, 290) and other2 (290,
// 295) fall inside its 20 x 20 box. distant (321, 300) lies 21 pixels off and misses.
TEST(EnemySeparation, SpawnedGruntStepsOnTowardThePlayerInsteadOfPushing) {
  Arena arena;
  auto child = arena.make(kind::spawnedGrunt, Img::Grunt2, 300, 300, 2);
  auto other = arena.make(kind::grunt, Img::Grunt2, 310, 290);
  auto other2 = arena.make(kind::grunt, Img::Grunt2, 290, 295);
  auto distant = arena.make(kind::grunt, Img::Grunt2, 321, 300);  // 20 by 20 boxes miss
  EnemyList list{child, other, other2, distant};
  child->separate(arena.ctx, list, 100, 500);
  // Two crowded neighbours: two quarter-speed steps toward the player.
  EXPECT_FLOAT_EQ(child->x, 300 - 2 * 0.5f * 1.6f);
  EXPECT_FLOAT_EQ(child->y, 300 + 2 * 0.5f * 1.6f);
  EXPECT_EQ(other->x, 310);
  EXPECT_EQ(other2->x, 290);
}

}  // namespace
}  // namespace zen
