/*
 * Holds the per-kind enemy rules as constant tables and answers lookups by kind number. Movement
 * rules are copied at compile time into a 64-slot array indexed directly by kind. Volleys, boss
 * weapons, hit boxes, fire sounds and small-contact images are short lists searched in order, the
 * first match winning. Each lookup has a fallback for kinds with no entry: no movement, one shot
 * along the facing, no boss weapon, the usual shot sound, the whole image at the anchor.
 */
#include "gameplay/EnemyKinds.h"

#include <array>

#include "core/GameContext.h"

namespace zen::kinds {
namespace {

// ---- movement ----
struct KindMove {
  int kind;
  MoveRule rule;
};

// Kinds left out, such as hunters, get an all-zero rule, so moveStep returns at once for them; a
// kind listed twice keeps its last entry, since buildMoves writes in list order.
constexpr KindMove kMoves[] = {
    {kind::grunt, {kHome, Facing::AtPlayer}},
    {kind::shooter, {kHome, Facing::AtPlayer}},
    {kind::invincible, {kHome, Facing::AtPlayer}},
    {kind::gunner, {kHome, Facing::AtPlayer}},
    {kind::fourWay, {kHome, Facing::Up}},
    {kind::spinner, {kHome | kSpin, Facing::Keep}},
    {kind::launcher, {kHome, Facing::AtPlayer}},
    {kind::threeWay, {kHome, Facing::AtPlayer}},
    {kind::shurikenGenerator, {kHome, Facing::AtPlayer}},
    {kind::gruntGenerator, {kHome, Facing::AtPlayer}},
    {kind::electrode, {kHome, Facing::AtPlayer}},
    {kind::ringShooter, {kHome, Facing::AtPlayer}},
    {kind::tripleRing, {kHome, Facing::AtPlayer}},
    {kind::orbitGrunt, {kHome | kOrbit, Facing::AtPlayer}},
    {kind::spawnedGrunt, {kHome, Facing::AtPlayer}},
    {kind::skimmer, {kSkim | kTurn, Facing::Keep}},
    {kind::spreader, {kTurn, Facing::Keep}},
    {kind::twinBoss, {kSwing, Facing::AtCentreFromDrawn}},
    {kind::bigBoss, {kSwing, Facing::Down}},
    {kind::circler, {kCircle, Facing::Keep}},
    {kind::crawler, {kCrawl, Facing::Keep}},
    {kind::laserCrawler, {kCrawl, Facing::Keep}},
    {kind::spikyBall, {kBounce, Facing::Keep}},
    {kind::asteroid, {kBounce, Facing::Keep}},
    {kind::shuriken, {kBounce, Facing::Keep}},
    // hunters move in their hunting step only
};

// Every kind in kMoves must be below this, because buildMoves indexes the array with it unchecked;
// the highest used is 50.
constexpr int kKindSlots = 64;

constexpr std::array<MoveRule, kKindSlots> buildMoves() {
  std::array<MoveRule, kKindSlots> table{};
  for (const KindMove& m : kMoves) table[m.kind] = m.rule;
  return table;
}
constexpr std::array<MoveRule, kKindSlots> kMoveTable = buildMoves();

// ---- firing ----
constexpr float kAhead[] = {0};
// With Facing or AtPlayer aim each offset is added to the aim bearing, so kFiveWay fires straight
// and 15 and 30 to either side; with Fixed aim an offset is the bearing itself.
constexpr float kFiveWay[] = {0, -15, -30, 15, 30};
constexpr float kThreeWay[] = {0, -45, 45};
constexpr float kFourWay[] = {0, 90, 180, 270};
constexpr float kStraightDown[] = {180};
constexpr float kAimedTriple[] = {-30, 30, 0};

template <int N>
constexpr std::array<float, N> sweep(float first, float step) {
  std::array<float, N> a{};
  for (int i = 0; i < N; ++i) a[i] = first + step * static_cast<float>(i);
  return a;
}
// sweep gives first + step * i, so kFan runs 45, 55, ... 45 + 270 = 315, leaving a 90-wide gap
// centred on 0; kRing covers all 36 tens.
constexpr auto kFan = sweep<28>(45, 10);  // 45, 55, ... 315
constexpr auto kRing = sweep<36>(0, 10);  // 0, 10, ... 350

constexpr Tint kGreen{0, 150, 50};

struct KindVolley {
  int kind;
  Volley volley;
};

// Electrode fires 11 fading shots at random bearings starting 30 out; circler and skimmer fire
// from their drawn position, not their anchor.
const KindVolley kVolleys[] = {
    {kind::spreader, {.offsets = kFiveWay}},
    {kind::threeWay, {.offsets = kThreeWay}},
    {kind::laserCrawler, {.offsets = kThreeWay}},
    {kind::tripleRing, {.offsets = kThreeWay, .scale = 0.33f}},
    {kind::fourWay, {.offsets = kFourWay}},
    {kind::spinner, {.offsets = kFourWay}},
    {kind::electrode, {.aim = ShotAim::Random, .randomCount = 11, .fading = 1, .startDistance = 30}},
    {kind::circler,
     {.origin = ShotOrigin::Drawn, .aim = ShotAim::AtPlayer, .offsets = kAhead, .scale = 0.5f, .tint = kGreen}},
    {kind::ringShooter, {.aim = ShotAim::AtPlayer, .offsets = kAhead, .scale = 0.33f}},
    {kind::skimmer,
     {.origin = ShotOrigin::Drawn,
      .aim = ShotAim::Fixed,
      .offsets = kStraightDown,
      .scale = 0.5f,
      .tint = kGreen,
      .acceleration = 0.03f}},
};
const Volley kSingleAhead{.offsets = kAhead};

// The twin boss drops single shots straight down, then the 28-shot fan at half enemy speed; the
// big boss fires three shots aimed from its anchor, then the 36-shot ring at speed two.
const BossWeapon kBossWeapons[] = {
    {kind::twinBoss,
     {.origin = ShotOrigin::Drawn,
      .aim = ShotAim::Fixed,
      .offsets = kStraightDown,
      .scale = 0.5f,
      .tint = kGreen,
      .acceleration = 0.03f},
     {.origin = ShotOrigin::Drawn,
      .aim = ShotAim::Fixed,
      .offsets = kFan,
      .acceleration = 0.03f,
      .speed = ShotSpeed::HalfEnemy,
      .secondImage = true}},
    {kind::bigBoss,
     {.origin = ShotOrigin::Drawn,
      .aim = ShotAim::AtPlayerFromAnchor,
      .offsets = kAimedTriple,
      .scale = 0.5f,
      .tint = kGreen,
      .acceleration = 0.06f},
     {.origin = ShotOrigin::Drawn,
      .aim = ShotAim::Fixed,
      .offsets = kRing,
      .speed = ShotSpeed::Two,
      .secondImage = true}},
};

// ---- boxes ----
struct KindHitBox {
  int kind;
  HitBox box;
};
constexpr KindHitBox kHitBoxes[] = {
    {kind::orbitGrunt, HitBox::WholeAtDrawn},   {kind::circler, HitBox::WholeAtDrawn},
    {kind::skimmer, HitBox::WholeAtDrawn},      {kind::twinBoss, HitBox::WholeAtDrawn},
    {kind::spreader, HitBox::EnlargedAtAnchor}, {kind::bigBoss, HitBox::HalfAtDrawn},
};

constexpr Img kSmallContactImages[] = {Img::Grunt12, Img::Grunt14, Img::Grunt8};

struct KindSound {
  int kind;
  Snd sound;
};
constexpr KindSound kFireSounds[] = {{kind::electrode, Snd::Electric}};

}  // namespace

// Negative kinds and kinds of 64 or more get a static empty rule instead of reading outside the
// table.
const MoveRule& moveRule(int k) {
  static const MoveRule none{};
  return k >= 0 && k < kKindSlots ? kMoveTable[k] : none;
}

const Volley& volleyFor(int k) {
  for (const KindVolley& v : kVolleys)
    if (v.kind == k) return v.volley;
  return kSingleAhead;
}

// nullptr marks a non-boss kind, so callers must test it before reading either volley.
const BossWeapon* bossWeaponFor(int k) {
  for (const BossWeapon& b : kBossWeapons)
    if (b.kind == k) return &b;
  return nullptr;
}

Snd fireSound(int k) {
  for (const KindSound& s : kFireSounds)
    if (s.kind == k) return s.sound;
  return Snd::Bshot;
}

bool hasSmallContactBox(Img image) {
  for (Img i : kSmallContactImages)
    if (i == image) return true;
  return false;
}

HitBox hitBoxFor(int k) {
  for (const KindHitBox& h : kHitBoxes)
    if (h.kind == k) return h.box;
  return HitBox::WholeAtAnchor;
}

// A handle equal to kNoImage yields the 0 by 0 default without asking the graphics layer for
// sizes.
ImageSize imageSize(const GameContext& ctx, Img image) {
  if (ctx.image(image) == kNoImage) return {};
  return {ctx.gfx.imageWidth(ctx.image(image)), ctx.gfx.imageHeight(ctx.image(image))};
}

}  // namespace zen::kinds
