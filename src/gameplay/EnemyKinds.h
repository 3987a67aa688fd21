#pragma once
// Per-kind rules of the enemies, one table per rule family. The enemy code asks these tables
// instead of testing kind numbers, so a kind's behaviour is read in one place.
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/Assets.h"
#include "gameplay/Enemy.h"

namespace zen::kinds {

// A set of kind numbers (all below 64), tested with one shift: separation asks it for every pair.
class KindSet {
 public:
  constexpr KindSet(std::initializer_list<int> members) {
    for (int k : members) bits_ |= uint64_t{1} << k;
  }
  constexpr bool has(int k) const { return k >= 0 && k < 64 && ((bits_ >> k) & 1) != 0; }

 private:
  uint64_t bits_ = 0;
};

// ---- movement: which steps of the movement pass a kind takes, in pass order ----
enum MoveStep : unsigned {
  kSkim = 1u << 0,    // drift right along the top band, wrap at the right edge
  kHome = 1u << 1,    // head for the player
  kOrbit = 1u << 2,   // drawn position circles the (homing) anchor
  kSwing = 1u << 3,   // boss: fixed anchor, drawn position swings on its orbit
  kCircle = 1u << 4,  // anchor wobbles round the screen centre, drawn position orbits it
  kCrawl = 1u << 5,   // slide along the edge it sits on
  kBounce = 1u << 6,  // straight line, reflected at the edges, spinning
  kSpin = 1u << 7,    // facing turns by spinRate
  kTurn = 1u << 8,    // facing turns by speed (spreader, skimmer)
};

// What the homing and swing steps do with the facing.
enum class Facing : uint8_t { Keep, AtPlayer, Up, Down, AtCentreFromDrawn };

struct MoveRule {
  unsigned steps = 0;
  Facing facing = Facing::Keep;
};
const MoveRule& moveRule(int kind);

// ---- firing: the volley a kind fires when its counter is due ----
enum class ShotOrigin : uint8_t { Anchor, Drawn };
enum class ShotAim : uint8_t {
  Facing,              // facing + offset
  AtPlayer,            // bearing from the shot's origin to the player + offset
  AtPlayerFromAnchor,  // bearing from the anchor to the player + offset
  Fixed,               // the offset itself is the bearing
  Random,              // randomCount shots at random whole degrees
};
enum class ShotSpeed : uint8_t { Enemy, HalfEnemy, Two };

struct Tint {
  int r = 255, g = 255, b = 255;
};

struct Volley {
  ShotOrigin origin = ShotOrigin::Anchor;
  ShotAim aim = ShotAim::Facing;
  std::span<const float> offsets{};
  int randomCount = 0;
  float scale = 1;
  Tint tint{};
  float acceleration = 0;
  int fading = 0;
  float startDistance = 0;  // 0 keeps the bullet's own start distance
  ShotSpeed speed = ShotSpeed::Enemy;
  bool secondImage = false;
};
// The volley of every non-boss firing kind (a single shot along the facing when the kind has no entry).
const Volley& volleyFor(int kind);

// Bosses alternate: the main volley while bossClock >= 1, the phase volley on multiples of 50 at or
// below 0, and the clock drops to -200 once it passes 199.
struct BossWeapon {
  int kind;
  Volley main;
  Volley phase;
};
const BossWeapon* bossWeaponFor(int kind);

// Kinds that fire in bursts of consecutive frames before waiting a full interval.
inline constexpr KindSet kBurstFirers{kind::ringShooter, kind::tripleRing};
inline constexpr int kBurstLength = 5;
Snd fireSound(int kind);

// ---- releases ----
inline constexpr KindSet kGenerators{kind::shurikenGenerator, kind::gruntGenerator};
inline constexpr KindSet kLaunchers{kind::launcher};
inline constexpr KindSet kHunters{kind::hunter};

// ---- contact and hit boxes ----
inline constexpr KindSet kContactAtDrawn{kind::orbitGrunt, kind::circler, kind::skimmer};
bool hasSmallContactBox(Img image);  // an eighth of the image instead of half

enum class HitBox : uint8_t {
  WholeAtAnchor,
  WholeAtDrawn,
  EnlargedAtAnchor,  // 1.25 times the image
  HalfAtDrawn,
};
HitBox hitBoxFor(int kind);

// ---- recoil, separation, scatter ----
inline constexpr KindSet kNoRecoil{kind::crawler, kind::laserCrawler, kind::spreader, kind::circler,
                                   kind::skimmer, kind::spikyBall,    kind::twinBoss, kind::bigBoss};
// The walk stops at the first of these; they never push themselves.
inline constexpr KindSet kSeparationStops{kind::crawler, kind::laserCrawler};
// A pair with one of these in it is never pushed apart.
inline constexpr KindSet kSeparationSkips{kind::spreader, kind::circler, kind::skimmer, kind::shuriken};
// Instead of pushing, these step on toward the player when crowded.
inline constexpr KindSet kCrowdedStepToPlayer{kind::spawnedGrunt};
inline constexpr float kCrowdBox = 20;

inline constexpr KindSet kStayAfterRespawn{kind::crawler, kind::laserCrawler, kind::circler,
                                           kind::skimmer, kind::twinBoss,     kind::bigBoss};

// ---- drawing ----
inline constexpr KindSet kDrawnAtOrbit{kind::orbitGrunt, kind::circler, kind::skimmer, kind::twinBoss, kind::bigBoss};
inline constexpr KindSet kWideFit{kind::invincible, kind::spreader};  // larger screen factor
inline constexpr KindSet kAlwaysAdditive{kind::grunt, kind::orbitGrunt, kind::twinBoss};
inline constexpr KindSet kAdditiveAtBirth{kind::crawler, kind::shuriken, kind::spawnedGrunt};

// Width and height of an image, 0 by 0 when it is missing or not loaded.
struct ImageSize {
  int w = 0, h = 0;
};
ImageSize imageSize(const GameContext& ctx, Img image);

}  // namespace zen::kinds
