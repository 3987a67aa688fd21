/*
 * Drives the player ship through its start position, the control reading for each scheme, keyboard
 * inertia, edge clamping, facing, joystick axis lookup, fire bearing, volleys, shot speed and
 * drawing. Most tests create a fresh ship with playerObject::Create and step it with update(ctx,
 * moveX, moveY, aim). A facing angle is the bearing minus 180, so a ship facing right has angle
 * -90.
 */
#include "GameFixture.h"
#include "gameplay/JoystickReaders.h"
#include "gameplay/Player.h"

namespace zen::test {
namespace {

// Arrow-key codes, which steer as well as the keys named in the settings.
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;

class PlayerTest : public GameFixture {
 protected:
  // Scheme 0 is the mouse, 1 the keyboard and 2 the joystick, as the facing test uses them.
  void scheme(int s) { ctx.settings.controlScheme = s; }
};

TEST_F(PlayerTest, StartsAtTheScreenCentre) {
  // At an odd size of 801 × 601 the ship starts at 400, 300, not at 400.5, 300.5.
  openDisplay(801, 601);
  auto p = playerObject::Create(ctx);
  EXPECT_FLOAT_EQ(p->x, 400);
  EXPECT_FLOAT_EQ(p->y, 300);
  EXPECT_FLOAT_EQ(p->friction, 0.3f);
}

// When both keys of an axis are held, down and right win over up and left. The keyboard gives no
// aim angle.
TEST_F(PlayerTest, KeyboardReadingLetsDownAndRightWin) {
  scheme(1);
  const Settings& s = ctx.settings;
  struct Case {
    std::vector<int> held;
    float mx, my;
  };
  const Case cases[] = {
      {{s.keyUp}, 0, -1},
      {{kVkUp}, 0, -1},
      {{s.keyUp, s.keyDown}, 0, 1},
      {{kVkUp, kVkDown}, 0, 1},
      {{s.keyLeft, kVkRight}, 1, 0},
      {{kVkLeft}, -1, 0},
      {{s.keyLeft, s.keyUp}, -1, -1},
      {{}, 0, 0},
  };
  for (const auto& c : cases) {
    for (int vk : c.held) input.pressKey(vk);
    const ControlInput in = readControls(ctx);
    for (int vk : c.held) input.releaseKey(vk);
    EXPECT_EQ(in.moveX, c.mx);
    EXPECT_EQ(in.moveY, c.my);
    EXPECT_EQ(in.aimAngle, 0);
  }
}

// From rest the first push gives speed 1, and each further held frame adds 0.7, up to a cap of 3.
// With no key held the speed drops by 0.3, and a speed of 0.2 or -0.2 drops straight to 0.
TEST_F(PlayerTest, KeyboardInertia) {
  scheme(1);
  struct Case {
    float v, push, next;
  };
  const Case cases[] = {
      {0, 1, 1},       {1, 1, 1.7f}, {1.7f, 1, 2.4f}, {2.4f, 1, 3}, {3, 1, 3},  // held from rest
      {2.9f, 0, 2.6f}, {0.2f, 0, 0}, {-0.2f, 0, 0},   {0, 0, 0},    {-3, -1, -3}, {0.5f, -1, -0.8f},
  };
  for (const auto& c : cases) {
    auto p = playerObject::Create(ctx);
    p->vx = c.v;
    p->update(ctx, c.push, 0, 0);
    EXPECT_NEAR(p->vx, c.next, 1e-5) << c.v << " " << c.push;
    // The new speed moves the ship in the same frame, scaled by scaleX from the centre at 320.
    EXPECT_NEAR(p->x, 320 + c.next * ctx.scaleX, 1e-4);
  }
}

// Each case pushes the ship into one edge for 1000 frames, in both the keyboard and joystick
// schemes, at two screen sizes.
TEST_F(PlayerTest, NeverComesCloserThanTenPixelsToAnEdge) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    openDisplay(w, h);
    for (int s : {1, 2}) {
      scheme(s);
      const std::pair<float, float> pushes[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (auto [mx, my] : pushes) {
        auto p = playerObject::Create(ctx);
        for (int i = 0; i < 1000; ++i) p->update(ctx, mx, my, 0);
        EXPECT_GE(p->x, 10);
        EXPECT_LE(p->x, w - 10);
        EXPECT_GE(p->y, 10);
        EXPECT_LE(p->y, h - 10);
        EXPECT_EQ(p->vx, 0);  // hitting an edge stops the ship along that axis
        EXPECT_EQ(p->vy, 0);
      }
    }
  }
}

// The x push of 0.15 is inside the dead zone and moves nothing. The y push of -0.5 moves the ship
// 1.5 px at once while vy stays 0, which is 3 px per unit of stick at scale 1.
TEST_F(PlayerTest, JoystickMovesWithoutInertiaOutsideTheDeadZone) {
  scheme(2);
  ctx.settings.joyThreshold = 2;  // dead zone 0.2
  auto p = playerObject::Create(ctx);
  p->update(ctx, 0.15f, -0.5f, 0);
  EXPECT_FLOAT_EQ(p->x, 320);
  EXPECT_FLOAT_EQ(p->y, 240 - 1.5f);
  EXPECT_EQ(p->vy, 0);
}

TEST_F(PlayerTest, FacingFollowsTheScheme) {
  // Mouse: the ship faces the pointer, whatever it does.
  scheme(0);
  input.moveMouse(420, 240);  // to the right
  auto p = playerObject::Create(ctx);
  p->update(ctx, 0, 0, 0);
  // The pointer is right of the centre at 320, 240, so the bearing is 90 and the facing angle is
  // -90.
  EXPECT_LT(angleGap(p->angle, 90 - 180), 1e-3);

  // Keyboard only: faces the steering, keeps its facing when no key is held or lock fire is held.
  scheme(1);
  p->update(ctx, 1, 0, 0);
  EXPECT_LT(angleGap(p->angle, 90 - 180), 1e-3);
  p->update(ctx, 0, 0, 0);
  EXPECT_LT(angleGap(p->angle, -90), 1e-3);
  input.pressKey(ctx.settings.keyLockFire);
  p->update(ctx, 0, 1, 0);
  EXPECT_LT(angleGap(p->angle, -90), 1e-3);
  input.releaseKey(ctx.settings.keyLockFire);
  p->update(ctx, 0, 1, 0);
  EXPECT_LT(angleGap(p->angle, 180 - 180), 1e-3);

  // Joystick: the aiming stick wins; an idle stick faces the movement; neither keeps it.
  scheme(2);
  // An aim of 225 gives a facing of 45. Aim 0 reads as an idle stick, just as the fire bearing
  // reads straight up as 0.
  p->update(ctx, 1, 0, 225);
  EXPECT_LT(angleGap(p->angle, 45), 1e-3);
  p->update(ctx, -1, 0, 0);
  EXPECT_LT(angleGap(p->angle, -90 - 180), 1e-3);
  p->update(ctx, 0.1f, 0.1f, 0);
  EXPECT_LT(angleGap(p->angle, -270), 1e-3);
}

// The names joyX to joyV map to axes 0 to 5 of the port given by joyPort. Any other name reads 0,
// and so does a name that differs only in case.
TEST_F(PlayerTest, JoystickReadersUseTheNamedAxesOfTheChosenPort) {
  input.setJoystickCount(2);
  ctx.settings.joyPort = 1;
  const char* names[] = {"joyX", "joyY", "joyZ", "joyR", "joyU", "joyV"};
  for (int axis = 0; axis < 6; ++axis) input.setJoyAxis(1, axis, 0.1f * (axis + 1));
  input.setJoyAxis(0, 0, -1);
  for (int axis = 0; axis < 6; ++axis) EXPECT_FLOAT_EQ(joyAxisValue(ctx, names[axis]), 0.1f * (axis + 1));
  for (const char* other : {"joyx", "", "JOYX", "joyW"}) EXPECT_EQ(joyAxisValue(ctx, other), 0) << other;
  ctx.settings.joyMoveXAxis = "joyU";
  ctx.settings.joyMoveYAxis = "nonsense";
  EXPECT_FLOAT_EQ(joyMoveX(ctx), 0.5f);
  EXPECT_EQ(joyMoveY(ctx), 0);
}

// The bearing is taken from joyZ across and joyR down, in degrees clockwise from up. The dead zone
// is the threshold divided by 10, so threshold 2 gives 0.2.
TEST_F(PlayerTest, FireBearingHasADeadZoneAndReadsUpAsZero) {
  input.setJoystickCount(1);
  struct Case {
    float threshold, a, b, bearing;
  };
  const Case cases[] = {
      {2, 0.19f, -0.19f, 0},                // inside the dead zone
      {2, 0.2f, 0, 90},                     // on its edge counts as pushed
      {2, 0, 1, 180},                       // down
      {2, -1, 0, -90},                      // left
      {2, 0, -1, 0},                        // straight up reads like an idle stick
      {2, 1, 1, 135},        {0, 0, 0, 0},  // no dead zone: a centred stick still gives 0
      {0, 0.01f, 0, 90},
  };
  for (const auto& c : cases) {
    ctx.settings.joyThreshold = c.threshold;
    input.setJoyAxis(0, 2, c.a);  // joyZ
    input.setJoyAxis(0, 3, c.b);  // joyR
    EXPECT_LT(angleGap(joyFireBearing(ctx), c.bearing), 1e-3) << c.a << "," << c.b;
  }
  // The axes left over from the last case (0.01, 0 with no dead zone) become the aim angle of 90
  // in the joystick scheme.
  ctx.settings.controlScheme = 2;
  const ControlInput in = readControls(ctx);
  EXPECT_NEAR(in.aimAngle, 90, 1e-3);
}

// A triple volley has 3 shots and a single one has 1. A laser shot doubles the drawn width and
// turns the colour from 200,0,255 to 200,100,100.
struct VolleyCase {
  bool triple, laser;
  int shots;
  float width;
  int r, g, b;
};
// Case names for the test list; without them the cases are named by their bytes.
void PrintTo(const VolleyCase& c, std::ostream* os) {
  *os << (c.triple ? "triple" : "single") << (c.laser ? " laser" : "");
}

class VolleyTest : public PlayerTest, public ::testing::WithParamInterface<VolleyCase> {};

INSTANTIATE_TEST_SUITE_P(Volleys, VolleyTest,
                         ::testing::Values(VolleyCase{false, false, 1, 1, 200, 0, 255},
                                           VolleyCase{true, false, 3, 1, 200, 0, 255},
                                           VolleyCase{false, true, 1, 2, 200, 100, 100},
                                           VolleyCase{true, true, 3, 2, 200, 100, 100}));

TEST_P(VolleyTest, ShotsFlyTowardTheFacing) {
  const VolleyCase& c = GetParam();
  auto p = playerObject::Create(ctx);
  p->angle = 90 - 180;  // aims to the right
  BulletList shots;
  fireVolley(ctx, *p, c.triple, c.laser, shots);
  ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
  // A triple volley spreads 15 degrees either side of the facing bearing of 90.
  const float bearings[] = {90, 75, 105};
  for (int i = 0; i < c.shots; ++i) {
    EXPECT_LT(angleGap(shots[i]->bearing, bearings[i]), 1e-4);
    EXPECT_EQ(shots[i]->image, Img::Bullet);
    EXPECT_FLOAT_EQ(shots[i]->drawScaleX, c.width * ctx.scaleX);
    EXPECT_EQ(shots[i]->red, c.r);
    EXPECT_EQ(shots[i]->green, c.g);
    EXPECT_EQ(shots[i]->blue, c.b);
  }
}

TEST_F(PlayerTest, PlayerShotSpeedGrowsWithTheSquareOfTheScale) {
  // The step is 6 px at scale 1 and 6 × 1.6² = 15.36 px at scale 1.6. Angle -90 means a bearing of
  // 90, so the shot moves along +x.
  for (auto [w, h, step] : {std::tuple{640, 480, 6.0f}, std::tuple{1024, 768, 15.36f}}) {
    openDisplay(w, h);
    auto p = playerObject::Create(ctx);
    p->angle = -90;
    BulletList shots;
    fireVolley(ctx, *p, false, false, shots);
    const float x0 = shots[0]->x;
    shots[0]->update(ctx);
    EXPECT_NEAR(shots[0]->x - x0, step, 1e-3) << w;
  }
}

// The ship and its glow are scaled by scaleY (1.25), but the mouse cross is scaled by scaleX
// (1.6). The glow also drops the ship's rotation.
TEST_F(PlayerTest, DrawsTheShipThenItsGlowAndTheMouseCrossLarger) {
  openDisplay(1024, 600);  // scaleX 1.6, scaleY 1.25
  auto p = playerObject::Create(ctx);
  p->angle = 33;
  p->draw(ctx);
  input.moveMouse(5, 6);
  drawMousePointer(ctx);
  ASSERT_EQ(drawn().size(), 3u);
  EXPECT_EQ(drawn()[0].image, ctx.image(Img::Blueflat));
  EXPECT_FLOAT_EQ(drawn()[0].state.scaleX, 1.25f);
  EXPECT_FLOAT_EQ(drawn()[0].state.rotation, 33);
  EXPECT_EQ(drawn()[0].state.blend, kBlendAlpha);
  EXPECT_EQ(drawn()[1].image, ctx.image(Img::Blob));
  EXPECT_FLOAT_EQ(drawn()[1].state.alpha, 0.3f);
  EXPECT_FLOAT_EQ(drawn()[1].state.scaleY, 1.22f * 1.25f);
  EXPECT_FLOAT_EQ(drawn()[1].state.rotation, 0);
  EXPECT_EQ(drawn()[2].image, ctx.image(Img::Mouse));
  EXPECT_FLOAT_EQ(drawn()[2].x, 5);
  EXPECT_FLOAT_EQ(drawn()[2].state.scaleX, 1.6f);
  EXPECT_EQ(drawn()[2].state.blend, kBlendAdditive);
}

}  // namespace
}  // namespace zen::test
