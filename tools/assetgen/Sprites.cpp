// The game's images. Conventions the game relies on:
//  - pure black is transparent, so every shape has a lit interior;
//  - images drawn with an angle offset of 180 face DOWN (+y), crawlers and the
//    enemy bullet face RIGHT (+x), streak bullets point RIGHT, the rocket points UP;
//  - anything the game tints (blob, star, shrap, bullet, baddiebullet, sparks,
//    the ship) keeps some of every channel, or the tint would blank it out.
#include "Sprites.h"

#include <algorithm>

namespace ag {

// The icons draw the same hull (Icons.cpp).
const std::vector<V2>& shipHull() {
  // The hull is built once, on the first call, and returned by reference. Every caller therefore
  // reads the same vertices. The first vertex, (0, 13.5), is the nose on +y, and the tail notch
  // sits at (0, -11).
  static const std::vector<V2> hull{{0, 13.5f}, {11.5f, -10}, {4, -6.5f}, {0, -11}, {-4, -6.5f}, {-11.5f, -10}};
  return hull;
}

namespace {

// Shorthand for building a V2. It keeps the long vertex lists below readable.
V2 P(float x, float y) { return {x, y}; }

// Palette: one hue per enemy family so kinds stay apart on screen.
const V3 kCyan = rgb(70, 215, 255);
const V3 kRed = rgb(255, 55, 40);
const V3 kLime = rgb(140, 255, 40);
const V3 kPeach = rgb(255, 150, 70);
const V3 kRose = rgb(255, 90, 160);
const V3 kIce = rgb(160, 215, 255);
const V3 kSky = rgb(60, 150, 255);
const V3 kAmber = rgb(255, 180, 30);
const V3 kYellow = rgb(255, 235, 60);
const V3 kTeal = rgb(30, 255, 200);
const V3 kViolet = rgb(180, 90, 255);
const V3 kSilver = rgb(215, 228, 255);
const V3 kGreen = rgb(60, 255, 110);
const V3 kOrange = rgb(255, 120, 15);
const V3 kPurple = rgb(240, 80, 255);
const V3 kBlue = rgb(80, 120, 255);
const V3 kGold = rgb(255, 215, 90);
const V3 kElectric = rgb(120, 190, 255);
const V3 kAqua = rgb(30, 255, 235);
const V3 kLilac = rgb(195, 120, 255);
const V3 kTangerine = rgb(255, 170, 50);
const V3 kTan = rgb(200, 170, 130);
const V3 kCrimson = rgb(255, 30, 80);
const V3 kSteel = rgb(205, 220, 245);
const V3 kMagenta = rgb(255, 50, 190);
const V3 kWarm = rgb(255, 210, 150);

// The standard enemy body: dim rim, brighter core, neon contour, soft halo.
void body(Ink& k, float d, V3 col, float depth = 6.0f, float hw = 0.85f) {
  // The outline is drawn after the shading, so it goes on top of the interior that shade has
  // already laid down. depth and hw pass straight through, which lets larger sprites such as
  // grunt14 and hunter ask for a deeper shade and a wider line.
  k.shade(d, col, 0.22f, 0.55f, depth);
  k.line(d, col, hw);
}

// A bright round core that every sprite centres on.
void core(Ink& k, V2 p, V2 c, float r, V3 col) {
  // The disc is filled with col moved 60% of the way toward white, at full strength. The glow
  // around it grows with the radius: r = 2 gives a glow width of 2 * 0.8 + 0.6 = 2.2.
  float d = sdCircle(p, c, r);
  k.fill(d, mix(col, kWhite, 0.6f), 1.0f);
  k.glow(d, col, r * 0.8f + 0.6f, 0.6f);
}

// ---------------------------------------------------------------- player and figures

V3 ship(V2 p) {
  // One distance d drives both the shaded interior and the outline. The body and its contour
  // therefore always line up with shipHull.
  Ink k;
  float d = sdPolygon(p, shipHull());
  k.shade(d, kCyan, 0.25f, 0.6f, 4.0f);
  k.line(d, kCyan, 0.8f);
  // A dimmer spine runs from the tail (y = -7) to just short of the nose (y = 6). Its colour is
  // kCyan scaled by 0.8, so it sits under the brighter hull line.
  k.line(sdSegment(p, P(0, -7), P(0, 6)), kCyan * 0.8f, 0.45f, 1.0f, 0.3f);
  core(k, p, P(0, 4.5f), 1.8f, kWhite);
  // twin engines at the tail (the ship points down)
  k.glow(sdCircle(p, P(-5.5f, -8.5f), 1.0f), rgb(255, 80, 200), 1.2f, 0.8f);
  k.glow(sdCircle(p, P(5.5f, -8.5f), 1.0f), rgb(255, 80, 200), 1.2f, 0.8f);
  return k.c;
}

// Stick figure seen from above, head leading (down).
float figure(V2 p) {
  // q is used only for the arms and legs. Each limb is written once on the +x side and reaches the
  // other side through mirrorX. The head and torso lie on the axis and use p directly. Taking
  // std::min of the pieces' distances merges them into one shape.
  V2 q = mirrorX(p);
  float d = sdCircle(p, P(0, 8.5f), 3.4f);
  d = std::min(d, sdCapsule(p, P(0, 4.5f), P(0, -3.5f), 1.5f));
  d = std::min(d, sdCapsule(q, P(0, 3.0f), P(8.5f, 0.5f), 1.3f));
  d = std::min(d, sdCapsule(q, P(0, -3.5f), P(6.0f, -11.5f), 1.4f));
  return d;
}

V3 rescuable(V2 p) {
  Ink k;
  float d = figure(p);
  V3 col = rgb(110, 255, 150);
  // The shade and line values are all relative to col. The white core at (0, 8.5) sits exactly on
  // the head centre.
  k.shade(d, col, 0.55f, 0.9f, 1.5f);
  k.line(d, col, 0.5f, 1.2f, 0.4f);
  core(k, p, P(0, 8.5f), 1.4f, kWhite);
  return k.c;
}

V3 rescuableHalo(V2 p) {
  Ink k;
  float d = figure(p);
  V3 col = rgb(255, 255, 170);
  // The same figure distance is used here, so this image has the same outline as rescuable. Only
  // the fill and the wider glow differ.
  k.fill(d, col, 0.9f);
  k.glow(d, col, 3.0f, 0.7f);
  return k.c;
}

// ---------------------------------------------------------------- grunts

V3 grunt2(V2 p) {  // diamond with a cross: the basic grunt
  Ink k;
  // Four vertices give a diamond. The front tip at y = 13.5 reaches slightly further than the
  // other three points, which sit at 13.
  static const std::vector<V2> dia{P(0, 13.5f), P(13, 0), P(0, -13), P(-13, 0)};
  float d = sdPolygon(p, dia);
  body(k, d, kRed, 6.0f);
  V2 q = mirrorX(p);
  // The segments are drawn in mirrored space, so these two strokes become the four arms of the
  // cross. Subtracting 0.1 makes each stroke 0.1 wider than the bare segment.
  k.line(sdSegment(q, P(0, 0), P(6.5f, 6.5f)) - 0.1f, kRed, 0.7f, 1.0f, 0.3f);
  k.line(sdSegment(q, P(0, 0), P(6.5f, -6.5f)) - 0.1f, kRed, 0.7f, 1.0f, 0.3f);
  core(k, p, P(0, 0), 2.4f, kRed);
  // The small yellow light at (0, 9) is placed on the +y side, which is the front for sprites that
  // face down.
  k.glow(sdCircle(p, P(0, 9), 0.8f), kYellow, 0.8f, 0.9f);
  return k.c;
}

V3 grunt5(V2 p) {  // bow tie with a ring
  Ink k;
  V2 q = mirrorX(p);
  static const std::vector<V2> wing{P(2, 0), P(13, -11), P(13, 11)};
  // The wing runs from x = 2 out to x = 13 in mirrored space. This gives two triangles that meet
  // across the centre. The disc of radius 5 fills the gap between their inner tips.
  float d = sdPolygon(q, wing);
  d = std::min(d, sdCircle(p, P(0, 0), 5.0f));
  body(k, d, kLime, 4.0f);
  k.line(sdRing(p, P(0, 0), 5.0f, 0.0f), kLime, 0.7f);
  core(k, p, P(0, 1), 2.0f, kLime);
  k.line(sdSegment(q, P(2.6f, 5.2f), P(1.4f, 10.5f)), kLime, 0.6f, 1.0f, 0.4f);  // fangs at the front
  return k.c;
}

V3 grunt9(V2 p) {  // three blades, one leading down
  Ink k;
  V2 q = foldSectors(p, 3);
  static const std::vector<V2> blade{P(-4, 3), P(4, 3), P(1, 14), P(-1, 14)};
  // The blade is defined once in the folded space q, so it repeats once per sector. The smooth
  // union with radius 1.5 rounds the joins where the blades meet the hub, instead of leaving sharp
  // corners.
  float d = opSmoothUnion(sdPolygon(q, blade), sdCircle(p, P(0, 0), 6.0f), 1.5f);
  body(k, d, kPeach, 4.0f);
  k.line(sdRing(p, P(0, 0), 3.5f, 0.0f), kPeach, 0.5f, 1.0f, 0.3f);
  core(k, p, P(0, 0), 1.8f, kPeach);
  return k.c;
}

V3 grunt11(V2 p) {  // saucer with a dome and a row of lights at the front
  Ink k;
  // The ellipse centre is pushed to y = 1, so the saucer reaches slightly further toward the front
  // (+y) than toward the back.
  float d = sdEllipse(p, P(0, 1), P(13.5f, 8));
  body(k, d, kRose, 5.0f);
  float dome = sdCircle(p, P(0, -1), 4.5f);
  k.line(dome, kRose, 0.6f);
  core(k, p, P(0, -1), 2.0f, kRose);
  for (int i = -2; i <= 2; ++i) {
    float x = static_cast<float>(i) * 4.0f;
    // The five lights sit at x = -8, -4, 0, 4, 8. Each one is at y = 6 - 0.25|x|, so the centre
    // light is at y = 6 and the outer pair at y = 4. The row curves back, following the rim.
    k.glow(sdCircle(p, P(x, 6.0f - 0.25f * std::fabs(x)), 0.7f), kYellow, 0.7f, 1.0f);
  }
  return k.c;
}

V3 grunt12(V2 p) {  // drawn at a quarter size: a fat five-point star
  Ink k;
  // The star is built once. The ten vertices alternate between an outer radius of 42 (even i) and
  // an inner radius of 20 (odd i), 36 degrees apart. This makes five points. Using sin for x and
  // cos for y puts i = 0 at (0, 44) after the +2 shift, so one point leads straight down.
  static const std::vector<V2> star = [] {
    std::vector<V2> v;
    for (int i = 0; i < 10; ++i) {
      float r = (i % 2 == 0) ? 42.0f : 20.0f;
      float a = deg2rad(36.0f * static_cast<float>(i));
      v.push_back({r * std::sin(a), r * std::cos(a) + 2.0f});
    }
    return v;
  }();
  float d = sdPolygon(p, star);
  k.shade(d, kIce, 0.3f, 0.7f, 14.0f);
  k.line(d, kIce, 2.8f, 4.0f, 0.6f);
  k.line(sdRing(p, P(0, 2), 11.0f, 0.0f), kIce, 2.0f, 3.0f, 0.4f);
  core(k, p, P(0, 2), 7.0f, kIce);
  return k.c;
}

V3 grunt14(V2 p) {  // drawn at half size: hexagonal eye looking down
  Ink k;
  static const std::vector<V2> kPoly1 = regularPolygon(6, 21.0f, 30.0f);
  float d = sdPolygon(p, kPoly1);
  body(k, d, kSky, 8.0f, 1.5f);
  // The iris and the core are centred below the middle, at y = 3 and y = 6. This pulls the eye
  // toward +y, the side the sprite faces.
  float iris = sdCircle(p, P(0, 3), 9.0f);
  k.line(iris, kSky, 1.3f, 2.0f, 0.5f);
  k.fill(iris, kSky, 0.25f);
  core(k, p, P(0, 6), 4.0f, kSky);
  return k.c;
}

V3 launcherPod(V2 p) {  // an upright pod with a nozzle at the front
  Ink k;
  float d = sdCapsule(p, P(0, -6), P(0, 4), 8.5f);
  body(k, d, kAmber, 5.0f);
  for (float y : {-6.0f, -1.0f}) k.line(sdSegment(p, P(-5.5f, y), P(5.5f, y)), kAmber, 0.5f, 1.0f, 0.3f);
  // The nozzle box spans y = 11.5 to 14.5. The capsule ends at 4 + 8.5 = 12.5, so the nozzle
  // overlaps the pod's tip by one unit and stays attached.
  float nozzle = sdBox(p, P(0, 13), P(3, 1.5f));
  k.fill(nozzle, kAmber, 0.5f);
  k.line(nozzle, kAmber, 0.5f);
  core(k, p, P(0, 5), 2.2f, kAmber);
  return k.c;
}

V3 shooter(V2 p) {  // ball with a single barrel
  Ink k;
  V2 q = mirrorX(p);
  static const std::vector<V2> fin{P(6, -6), P(13, -11), P(12, -3), P(8, 0)};
  // The fin polygon is given in mirrored space, so both fins come from one vertex list. The min
  // with the ball merges them into one outline.
  float d = std::min(sdCircle(p, P(0, -2), 8.5f), sdPolygon(q, fin));
  // The barrel runs from y = 4 to 13. The white muzzle glow below is centred on its tip at (0,
  // 13).
  d = std::min(d, sdCapsule(p, P(0, 4), P(0, 13), 2.2f));
  body(k, d, kYellow, 5.0f);
  k.glow(sdCircle(p, P(0, 13), 1.2f), kWhite, 1.0f, 0.8f);
  core(k, p, P(0, -2), 3.0f, kYellow);
  return k.c;
}

V3 gunner(V2 p) {  // wedge with twin barrels
  Ink k;
  V2 q = mirrorX(p);
  static const std::vector<V2> hull{P(-11, -10), P(11, -10), P(7.5f, 5), P(-7.5f, 5)};
  // Each barrel is drawn once at x = 4 in mirrored space, so it appears at both x = 4 and x = -4.
  // The muzzle glows use the same q and the barrel end (4, 13), so they land on both tips.
  float d = std::min(sdPolygon(p, hull), sdCapsule(q, P(4, 3), P(4, 13), 1.7f));
  body(k, d, kTeal, 5.0f);
  k.glow(sdCircle(q, P(4, 13), 1.0f), kWhite, 0.9f, 0.8f);
  core(k, p, P(0, -3), 3.2f, kTeal);
  return k.c;
}

V3 hunter(V2 p) {  // drawn at half size: round body, two pincers reaching forward
  Ink k;
  V2 q = mirrorX(p);
  float d = sdCircle(p, P(0, -6), 14.0f);
  // Subtracting 3.2 turns the zero-width polyline into a limb 3.2 thick on each side. The last
  // point, (8, 28), is where the white glow at the pincer tip is placed.
  float claw = sdPolyline(q, {P(9, 2), P(18, 11), P(17, 22), P(8, 28)}) - 3.2f;
  d = std::min(d, claw);
  float spike = sdPolyline(q, {P(6, -18), P(10, -26)}) - 2.0f;
  d = std::min(d, spike);
  body(k, d, kViolet, 10.0f, 1.6f);
  k.line(sdRing(p, P(0, -6), 8.5f, 0.0f), kViolet, 1.0f, 2.0f, 0.4f);
  core(k, p, P(0, -4), 5.0f, rgb(255, 120, 200));
  k.glow(sdCircle(q, P(8, 28), 1.5f), kWhite, 1.5f, 0.8f);
  return k.c;
}

V3 invincible(V2 p) {  // armour plate: cannot be destroyed
  Ink k;
  // The armour is two concentric octagons, of radius 14 and 8. The eight rivets, folded into eight
  // sectors at radius 11, fall in the band between them.
  static const std::vector<V2> kPoly2 = regularPolygon(8, 14.0f, 22.5f);
  float d = sdPolygon(p, kPoly2);
  k.shade(d, kSilver, 0.45f, 0.3f, 6.0f);
  k.line(d, kSilver, 1.0f);
  static const std::vector<V2> kPoly3 = regularPolygon(8, 8.0f, 22.5f);
  k.line(sdPolygon(p, kPoly3), kSilver, 0.6f, 1.0f, 0.3f);
  V2 q = foldSectors(p, 8);
  k.glow(sdCircle(q, P(0, 11), 0.6f), kWhite, 0.6f, 0.9f);
  // Taking the min of the two short segments joins them into one plus shape, which is then drawn
  // in a single line call.
  k.line(std::min(sdSegment(p, P(-3.5f, 0), P(3.5f, 0)), sdSegment(p, P(0, -3.5f), P(0, 3.5f))), kSilver, 0.7f);
  return k.c;
}

V3 invLauncher(V2 p) {  // hexagonal mine layer, three mines inside
  Ink k;
  static const std::vector<V2> kPoly4 = regularPolygon(6, 14.0f, 0.0f);
  float d = sdPolygon(p, kPoly4);
  body(k, d, kGreen, 5.0f);
  // After the 60-degree turn, the three-way fold places one mine at radius 6 in each sector. The
  // three mines sit inside the hexagon of radius 14.
  V2 q = foldSectors(rotate(p, 60.0f), 3);
  float mine = sdCircle(q, P(0, 6), 2.6f);
  k.fill(mine, mix(kGreen, kWhite, 0.5f), 0.9f);
  k.glow(mine, kGreen, 1.2f, 0.5f);
  k.glow(sdCircle(p, P(0, 13), 1.2f), kWhite, 1.0f, 0.7f);
  return k.c;
}

// ---------------------------------------------------------------- shooters

V3 fourway(V2 p) {
  Ink k;
  V2 q = foldSectors(p, 4);
  // The arm box is centred at y = 9 with a half-height of 9.5, so each of the four arms reaches
  // from the centre out to 18.5. The white slot glow at 17.5 sits just inside each tip.
  float arms = sdBox(q, P(0, 9), P(3.2f, 9.5f));
  static const std::vector<V2> kPoly5 = regularPolygon(4, 9.5f, 45.0f);
  float hub = sdPolygon(p, kPoly5);
  float d = std::min(arms, hub);
  body(k, d, kOrange, 5.0f);
  k.glow(sdBox(q, P(0, 17.5f), P(2.0f, 0.8f)), kWhite, 1.0f, 0.8f);
  static const std::vector<V2> kPoly6 = regularPolygon(4, 5.0f, 0.0f);
  k.line(sdPolygon(p, kPoly6), kOrange, 0.6f, 1.0f, 0.3f);
  core(k, p, P(0, 0), 2.5f, kOrange);
  return k.c;
}

V3 spinner(V2 p) {  // four hooked blades
  Ink k;
  V2 q = foldSectors(p, 4);
  static const std::vector<V2> blade{P(-3, 3), P(3.5f, 4), P(5, 14), P(-1, 11)};
  // The blade's vertices are lopsided around the sector axis, leaning toward +x at the tip (5,
  // 14). This leaning gives the hooked look once four copies are folded around.
  float d = opSmoothUnion(sdPolygon(q, blade), sdCircle(p, P(0, 0), 5.0f), 1.0f);
  body(k, d, kPurple, 4.0f);
  k.line(sdRing(p, P(0, 0), 3.0f, 0.0f), kPurple, 0.5f, 1.0f, 0.3f);
  core(k, p, P(0, 0), 1.5f, kPurple);
  return k.c;
}

V3 threeway(V2 p) {  // trident: barrels at 0 and +-45 degrees from the front
  Ink k;
  float d = sdCircle(p, P(0, -2), 7.5f);
  static const std::vector<V2> back{P(-11, -6), P(11, -6), P(0, -13)};
  d = std::min(d, sdPolygon(p, back));
  for (float a : {0.0f, 45.0f, -45.0f}) {
    V2 dir = rotate(P(0, 1), a);
    // dir is a unit vector turned a degrees from the front axis (0, 1). Each barrel spans 3 to 13
    // units along it. At a = 0 this is the capsule from (0, 3) to (0, 13).
    d = std::min(d, sdCapsule(p, dir * 3.0f, dir * 13.0f, 1.7f));
  }
  body(k, d, kBlue, 4.0f);
  // These muzzle glows use the same rotated direction times 13, so each one lands on the tip of
  // the barrel with the same angle.
  for (float a : {0.0f, 45.0f, -45.0f}) k.glow(sdCircle(p, rotate(P(0, 1), a) * 13.0f, 0.9f), kWhite, 0.9f, 0.8f);
  core(k, p, P(0, -2), 2.8f, kBlue);
  return k.c;
}

V3 spreader(V2 p) {  // a fan of five barrels
  Ink k;
  // The second operand is negative wherever p.y > -11. Intersecting with it cuts off the part of
  // the circle below y = -11. The circle is centred at y = -4 with radius 11 and would reach y =
  // -15, so about 4 units are trimmed, leaving a flat back.
  float d = opInter(sdCircle(p, P(0, -4), 11.0f), -(p.y + 11.0f));
  // The five barrels fan out at 0, ±15 and ±30 degrees from the hub at (0, -4). Each spans 6 to
  // 17.5 units from the hub.
  for (float a : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f}) {
    V2 dir = rotate(P(0, 1), a);
    d = std::min(d, sdCapsule(p, P(0, -4) + dir * 6.0f, P(0, -4) + dir * 17.5f, 1.2f));
  }
  body(k, d, kGold, 4.0f, 0.7f);
  k.line(sdRing(p, P(0, -4), 6.0f, 0.0f), kGold, 0.5f, 1.0f, 0.3f);
  core(k, p, P(0, -4), 2.5f, kGold);
  return k.c;
}

V3 electrode(V2 p) {  // charged core with three arcs, one down the front
  Ink k;
  k.line(sdRing(p, P(0, 0), 10.0f, 0.0f), kElectric, 0.7f, 1.4f, 0.5f);
  k.fill(sdCircle(p, P(0, 0), 10.0f), kElectric, 0.12f);
  V2 q = foldSectors(p, 3);
  // The zigzag is written once, from radius 4 to 14.5 along the sector axis. The three-way fold
  // repeats it, and one copy runs down the +y front.
  k.line(sdPolyline(q, {P(0, 4), P(2.5f, 7), P(-2, 9.5f), P(1.5f, 12), P(0, 14.5f)}), kElectric, 0.55f, 1.2f, 0.7f);
  core(k, p, P(0, 0), 4.5f, kElectric);
  return k.c;
}

V3 generator(V2 p) {  // the factory: geared frame with a hot core
  Ink k;
  V2 q = foldSectors(p, 8);
  static const std::vector<V2> kPoly7 = regularPolygon(8, 15.5f, 22.5f);
  // The octagon plus one box per sector at radius 16 forms a gear. Each tooth spans 13.5 to 18.5
  // from the centre, so it sticks out past the frame's radius of 15.5.
  float frame = std::min(sdPolygon(p, kPoly7), sdBox(q, P(0, 16), P(2.5f, 2.5f)));
  k.shade(frame, kRed, 0.25f, 0.4f, 6.0f);
  k.line(frame, kRed, 0.9f);
  static const std::vector<V2> kPoly8 = regularPolygon(4, 10.0f, 45.0f);
  k.line(sdPolygon(p, kPoly8), kYellow, 0.7f);
  k.line(sdSegment(q, P(0, 4), P(0, 8)), kYellow, 0.5f, 1.0f, 0.3f);
  core(k, p, P(0, 0), 4.0f, kYellow);
  k.glow(sdBox(p, P(0, 12.5f), P(3.0f, 0.8f)), kWhite, 1.0f, 0.7f);
  return k.c;
}

V3 orbiter1(V2 p) {  // ring with three satellites: looks the same from every side
  Ink k;
  float ring = sdRing(p, P(0, 0), 7.0f, 0.0f);
  k.fill(sdCircle(p, P(0, 0), 7.0f), kAqua, 0.2f);
  k.line(ring, kAqua, 0.9f);
  k.line(sdRing(p, P(0, 0), 12.0f, 0.0f), kAqua * 0.6f, 0.3f, 1.0f, 0.2f);
  V2 q = foldSectors(p, 3);
  // The satellites are centred at radius 12, exactly on the dim orbit ring drawn above. All three
  // sit on that track.
  float sat = sdCircle(q, P(0, 12), 2.6f);
  k.shade(sat, kAqua, 0.7f, 1.2f, 2.0f);
  k.glow(sat, kAqua, 1.2f, 0.5f);
  core(k, p, P(0, 0), 2.2f, kAqua);
  return k.c;
}

V3 orbiter2(V2 p) {  // ring shooter: double ring with a muzzle at the front
  Ink k;
  float outer = sdRing(p, P(0, 0), 10.0f, 0.0f);
  k.fill(sdCircle(p, P(0, 0), 10.0f), kLilac, 0.18f);
  k.line(outer, kLilac, 1.0f);
  k.line(sdRing(p, P(0, 0), 5.0f, 0.0f), kLilac, 0.6f, 1.0f, 0.3f);
  V2 q = foldSectors(p, 4);
  k.line(sdSegment(q, P(0, 11.5f), P(0, 13.5f)), kLilac, 0.6f, 1.0f, 0.3f);
  k.glow(sdCircle(p, P(0, 14), 1.0f), kWhite, 1.0f, 0.9f);
  core(k, p, P(0, 0), 2.0f, kLilac);
  return k.c;
}

V3 tripleRing(V2 p) {
  Ink k;
  V2 q = foldSectors(p, 3);
  // Each of the three rings has radius 5.5 and is centred 6.5 from the middle. Each one passes
  // within 1 unit of the centre, so the rings crowd around the core. The glow at (0, 12) is placed
  // on the far edge of the front ring, since 6.5 + 5.5 = 12.
  float ring = sdRing(q, P(0, 6.5f), 5.5f, 0.0f);
  k.fill(sdCircle(q, P(0, 6.5f), 5.5f), kTangerine, 0.18f);
  k.line(ring, kTangerine, 0.85f);
  core(k, p, P(0, 0), 2.0f, kTangerine);
  k.glow(sdCircle(p, P(0, 12), 0.9f), kWhite, 0.9f, 0.7f);
  return k.c;
}

// ---------------------------------------------------------------- bouncers

V3 asteroid(V2 p) {
  // The rock is made once, from a fixed seed. Every run therefore builds the same outline.
  static const std::vector<V2> rock = [] {
    Rng rng(0xA57E801Dull);
    std::vector<V2> v;
    for (int i = 0; i < 11; ++i) {
      // The 11 vertices are about 32.7 degrees apart. Each is moved by at most 8 degrees, which is
      // less than half the spacing. The angles therefore stay in order and the polygon never
      // crosses itself.
      float a = deg2rad(360.0f * static_cast<float>(i) / 11.0f + rng.range(-8, 8));
      float r = rng.range(10.5f, 14.0f);
      v.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return v;
  }();
  Ink k;
  float d = sdPolygon(p, rock);
  k.shade(d, kTan, 0.35f, 0.55f, 6.0f);
  k.line(d, kTan, 0.8f);
  k.line(sdRing(p, P(3.5f, -3), 3.0f, 0.0f), kTan * 0.7f, 0.45f, 1.0f, 0.2f);
  k.line(sdRing(p, P(-4.5f, 4), 2.0f, 0.0f), kTan * 0.7f, 0.45f, 1.0f, 0.2f);
  k.line(sdRing(p, P(-2, -6.5f), 1.4f, 0.0f), kTan * 0.7f, 0.4f, 1.0f, 0.2f);
  return k.c;
}

V3 spikyBall(V2 p) {
  Ink k;
  V2 q = foldSectors(p, 8);
  // The spike's base is at radius 5, inside the ball of radius 7, so the smooth union joins it
  // without a seam. Its tip reaches 14.5. The eight-way fold gives eight spikes.
  static const std::vector<V2> spike{P(-2.8f, 5), P(2.8f, 5), P(0, 14.5f)};
  float d = opSmoothUnion(sdCircle(p, P(0, 0), 7.0f), sdPolygon(q, spike), 1.0f);
  body(k, d, kCrimson, 5.0f);
  core(k, p, P(0, 0), 3.0f, kCrimson);
  return k.c;
}

V3 shuriken(V2 p) {
  Ink k;
  static const std::vector<V2> star = [] {
    std::vector<V2> v;
    for (int i = 0; i < 8; ++i) {
      float r = (i % 2 == 0) ? 14.0f : 4.2f;
      // The points alternate between radius 14 (even i, at multiples of 90 degrees) and radius 4.2
      // (odd i). The inner notches are pushed 12 degrees past the halfway angle, so each blade is
      // skewed to one side.
      float a = deg2rad(45.0f * static_cast<float>(i) + (i % 2 == 0 ? 0.0f : 12.0f));
      v.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return v;
  }();
  float d = sdPolygon(p, star);
  k.shade(d, kSteel, 0.35f, 0.6f, 3.0f);
  k.line(d, kSteel, 0.7f);
  k.line(sdRing(p, P(0, 0), 2.2f, 0.0f), kSteel, 0.5f, 1.0f, 0.3f);
  return k.c;
}

// ---------------------------------------------------------------- crawlers (face right)

float legs(V2 p, float len, float spread) {
  // Taking |y| mirrors across the x axis, so each leg is drawn on both sides.
  V2 q{p.x, std::fabs(p.y)};
  // The start value is far larger than any real distance, so the first min takes the first leg.
  float d = 1e9f;
  for (float x : {-6.0f, -1.0f, 4.0f})
    d = std::min(d, sdPolyline(q, {P(x, 4), P(x - 1.5f, 4 + len * 0.6f), P(x - spread, 4 + len)}));
  return d;
}

V3 crawler(V2 p) {
  Ink k;
  float d = sdEllipse(p, P(-2, 0), P(9, 6));
  d = opSmoothUnion(d, sdCircle(p, P(8, 0), 4.0f), 1.5f);
  body(k, d, kGreen, 4.0f);
  k.line(legs(p, 8.5f, 3.5f), kGreen, 0.6f, 1.0f, 0.4f);
  // The antennae and the eye glow use the same |y| fold, so each is written once and appears on
  // both sides of the head at x ≈ 10.
  V2 q{p.x, std::fabs(p.y)};
  k.line(sdPolyline(q, {P(10.5f, 2), P(14, 5), P(15, 2)}), kGreen, 0.55f, 1.0f, 0.4f);
  k.glow(sdCircle(q, P(9.5f, 1.8f), 0.6f), kWhite, 0.7f, 0.9f);
  core(k, p, P(-2, 0), 2.0f, kGreen);
  return k.c;
}

V3 laserCrawler(V2 p) {
  Ink k;
  float d = sdPolygon(p, {P(-11, 0), P(-6, -7), P(5, -7), P(9, 0), P(5, 7), P(-6, 7)});
  body(k, d, kOrange, 4.0f);
  k.line(legs(p, 7.0f, 4.0f), kOrange, 0.6f, 1.0f, 0.4f);
  for (float a : {0.0f, 45.0f, -45.0f}) {
    V2 dir = rotate(P(1, 0), a);
    // All three beams start from P(2, 0) and run from 5 to 12.5 units along dir. At a = 0 this is
    // (7, 0) to (14.5, 0). The white glow goes on each beam's far end, to.
    V2 from = P(2, 0) + dir * 5.0f, to = P(2, 0) + dir * 12.5f;
    k.line(sdSegment(p, from, to), kYellow, 0.7f, 1.2f, 0.6f);
    k.glow(sdCircle(p, to, 0.8f), kWhite, 1.0f, 1.0f);
  }
  core(k, p, P(-1, 0), 2.5f, kYellow);
  return k.c;
}

// ---------------------------------------------------------------- bosses

V3 twinBoss(V2 p) {  // 128x128, faces down
  Ink k;
  V2 q = mirrorX(p);
  static const std::vector<V2> hull{P(0, 34),  P(22, 24),   P(31, -4),  P(19, -30),
                                    P(0, -38), P(-19, -30), P(-31, -4), P(-22, 24)};
  float d = sdPolygon(p, hull);
  // The claw polyline ends at (32, 48), the point where the white tip glow is drawn. Subtracting 4
  // gives the claw its thickness.
  float claw = sdPolyline(q, {P(26, 4), P(42, 14), P(44, 32), P(32, 48)}) - 4.0f;
  // The two spine capsules are written once in mirrored space. The one on the axis is merged with
  // its own mirror image, and the pair at x = 13 becomes two.
  float spine = std::min(sdCapsule(q, P(0, -36), P(0, -52), 2.5f), sdCapsule(q, P(13, -32), P(22, -48), 2.2f));
  k.shade(d, kMagenta, 0.2f, 0.5f, 14.0f);
  k.line(d, kMagenta, 1.4f, 2.5f, 0.5f);
  k.shade(claw, kOrange, 0.3f, 0.6f, 3.0f);
  k.line(claw, kOrange, 1.1f, 2.0f, 0.5f);
  k.glow(sdCircle(q, P(32, 48), 2.0f), kWhite, 2.0f, 0.8f);
  k.shade(spine, kMagenta, 0.4f, 0.7f, 2.0f);
  k.line(spine, kMagenta, 0.9f, 1.5f, 0.4f);
  k.line(sdPolygon(p, {P(0, 22), P(13, 15), P(19, -3), P(11, -20), P(0, -25), P(-11, -20), P(-19, -3), P(-13, 15)}),
         kMagenta, 0.9f, 2.0f, 0.3f);
  k.line(sdRing(p, P(0, 4), 12.0f, 0.0f), kOrange, 1.0f, 2.0f, 0.4f);
  // The core is centred at (0, 4), the same centre as the orange ring drawn just before it.
  core(k, p, P(0, 4), 7.5f, rgb(255, 120, 220));
  // gun ports along the jaw
  for (float x : {-12.0f, 0.0f, 12.0f})
    k.glow(sdCircle(p, P(x, 28.0f - std::fabs(x) * 0.3f), 1.4f), kYellow, 1.2f, 0.9f);
  return k.c;
}

V3 bigBoss(V2 p) {  // 192x192 mothership, faces down
  Ink k;
  V2 q = mirrorX(p);
  static const std::vector<V2> hull{P(0, 70),    P(40, 58),   P(78, 20),   P(84, -10), P(60, -52), P(24, -70),
                                    P(-24, -70), P(-60, -52), P(-84, -10), P(-78, 20), P(-40, 58)};
  float d = sdPolygon(p, hull);
  // The central gun box spans y = 68 to 84, and the mirrored side guns reach y = 73. The white
  // glows at (0, 84) and (32, 73) are placed on exactly those tips.
  float guns = std::min(sdBox(p, P(0, 76), P(4, 8)), sdBox(q, P(32, 66), P(3.5f, 7)));
  V3 hullCol = rgb(255, 70, 25);
  k.shade(d, hullCol, 0.18f, 0.45f, 26.0f);
  k.line(d, hullCol, 1.8f, 3.0f, 0.5f);
  k.shade(guns, kYellow, 0.4f, 0.7f, 3.0f);
  k.line(guns, kYellow, 1.0f, 2.0f, 0.5f);
  k.glow(sdCircle(q, P(32, 73), 1.8f), kWhite, 2.0f, 0.8f);
  k.glow(sdCircle(p, P(0, 84), 2.0f), kWhite, 2.0f, 0.8f);
  // inner deck and spokes
  k.line(sdPolygon(p, {P(0, 50), P(30, 42), P(58, 14), P(62, -8), P(44, -38), P(18, -50), P(-18, -50), P(-44, -38),
                       P(-62, -8), P(-58, 14), P(-30, 42)}),
         kAmber, 1.0f, 2.0f, 0.3f);
  // Rotating by 30 degrees before the six-way fold sets the angle of the spokes. Each spoke runs
  // from radius 36 to 50, outside the yellow ring of radius 34.
  V2 s = foldSectors(rotate(p, 30.0f), 6);
  k.line(sdSegment(s, P(0, 36), P(0, 50)), kAmber, 0.9f, 1.5f, 0.3f);
  k.line(sdRing(p, P(0, 0), 34.0f, 0.0f), kYellow, 1.4f, 2.5f, 0.4f);
  k.line(sdRing(p, P(0, 0), 26.0f, 0.0f), kAmber, 0.8f, 2.0f, 0.3f);
  // side pods
  float pod = sdCircle(q, P(62, -16), 11.0f);
  k.fill(pod, kCyan, 0.25f);
  k.line(pod, kCyan, 1.1f, 2.0f, 0.5f);
  // Both the pod and its core use mirrored space, so one definition at (62, -16) yields a pod on
  // each flank.
  core(k, q, P(62, -16), 4.0f, kCyan);
  // running lights along the rear
  for (int i = -4; i <= 4; ++i) {
    float x = static_cast<float>(i) * 10.0f;
    // The nine lights sit at x = -40 to 40 in steps of 10, at y = -60 + 0.008x². The centre light
    // is at y = -60 and the outer pair at y = -47.2, so the row bends forward along the rear hull.
    k.glow(sdCircle(p, P(x, -60.0f + 0.004f * x * x * 2.0f), 1.2f), kCyan, 1.2f, 0.9f);
  }
  core(k, p, P(0, 0), 15.0f, rgb(255, 230, 140));
  return k.c;
}

// ---------------------------------------------------------------- bullets and particles

V3 playerShot(V2 p) {  // 32x8 streak, head at the right
  Ink k;
  // t rises from 0 at the tail (x = -14) to 1 at the head (x = 12). Outside that span it is
  // clamped.
  float t = clampf((p.x + 14.0f) / 26.0f, 0.0f, 1.0f);
  // The streak's radius grows with t²: 0.35 at the tail, 0.35 + 2 * 0.25 = 0.85 halfway, and 2.35
  // at the head. The head is therefore bulbous and the tail thin.
  float r = 0.35f + 2.0f * t * t;
  // Because r depends on the pixel's own x, subtracting it gives a stroke whose width tapers along
  // its length.
  float d = sdSegment(p, P(-14, 0), P(12, 0)) - r;
  k.fill(d, kWhite, 0.35f + 0.65f * t);
  k.glow(d, rgb(235, 220, 255), 1.0f, 0.5f * t);
  return k.c;
}

V3 enemyShot(V2 p) {  // 16x16 comet, head at the right
  Ink k;
  float headD = sdCircle(p, P(2.5f, 0), 3.2f);
  float t = clampf((p.x + 7.0f) / 9.5f, 0.0f, 1.0f);
  // The tail's radius grows from 0.4 at x = -7 to 2.8 at x = 2.5. There it meets the head circle
  // of radius 3.2, and the smooth union blends the join.
  float tail = sdSegment(p, P(-7, 0), P(2.5f, 0)) - (0.4f + 2.4f * t);
  float d = opSmoothUnion(headD, tail, 1.0f);
  k.fill(d, kWarm, 0.55f + 0.45f * t);
  k.glow(d, kWarm, 1.1f, 0.6f);
  // The small white disc at x = 2.8, slightly ahead of the head's centre, brightens the leading
  // edge.
  k.fill(sdCircle(p, P(2.8f, 0), 1.6f), kWhite, 0.8f);
  return k.c;
}

V3 zapShot(V2 p) {  // 32x12 jagged bolt, head at the right
  Ink k;
  static const std::vector<V2> bolt{P(-14, 0),  P(-10, -3),  P(-6, 2.5f), P(-2, -3),
                                    P(2, 2.5f), P(6, -2.5f), P(9.5f, 1),  P(12.5f, 0)};
  float t = clampf((p.x + 14.0f) / 26.5f, 0.0f, 1.0f);
  // The colour is scaled by 0.5 at the tail (x = -14) and by 1.1 at the head (x = 12.5). The bolt
  // therefore brightens toward its head.
  k.line(sdPolyline(p, bolt), rgb(110, 230, 255) * (0.5f + 0.6f * t), 0.75f, 1.2f, 0.5f);
  core(k, p, P(12.5f, 0), 1.3f, rgb(110, 230, 255));
  return k.c;
}

V3 ringShot(V2 p) {  // 48x24, drawn at a third: a ring trailing a streak
  Ink k;
  float t = clampf((p.x + 21.0f) / 27.0f, 0.0f, 1.0f);
  // The trail's radius runs from 0.5 at x = -21 to 4.0 at x = 6. Its fill strength also rises from
  // 0.2 to 0.7 over the same span.
  float trail = sdSegment(p, P(-21, 0), P(6, 0)) - (0.5f + 3.5f * t);
  k.fill(trail, kLilac, 0.2f + 0.5f * t);
  k.glow(trail, kLilac, 1.5f, 0.3f * t);
  // The ring is centred at x = 12. Its edge at x = 5.5 overlaps the end of the trail at x = 6, so
  // the two parts touch.
  float ring = sdRing(p, P(12, 0), 6.5f, 0.0f);
  k.fill(sdCircle(p, P(12, 0), 6.5f), kLilac, 0.35f);
  k.line(ring, kLilac, 2.2f, 2.0f, 0.6f);
  return k.c;
}

V3 rocket(V2 p) {  // 16x32, nose up
  Ink k;
  V2 q = mirrorX(p);
  // With the nose up, the front is -y. The nose triangle tip is at y = -14 and its base at y = -7,
  // where the capsule body ends.
  float hull = std::min(sdCapsule(p, P(0, -7), P(0, 5), 3.0f), sdPolygon(p, {P(0, -14), P(3, -7), P(-3, -7)}));
  float fin = sdPolygon(q, {P(2.5f, 1), P(6.5f, 8), P(2.5f, 6.5f)});
  k.shade(hull, kSteel, 0.5f, 0.9f, 2.5f);
  k.line(hull, kSteel, 0.45f, 1.0f, 0.4f);
  k.shade(fin, kRed, 0.6f, 0.9f, 1.0f);
  k.line(fin, kRed, 0.4f, 1.0f, 0.4f);
  // The flame's radius depends on the pixel's y: 2.2 at the nozzle (y = 8), falling to 0.7 at y =
  // 14. This makes it taper away from the rocket.
  float flame = sdSegment(p, P(0, 8), P(0, 14)) - (2.2f - 0.25f * (p.y - 8.0f));
  // The blend factor is 1 at y = 8 and 0 at y = 14. The flame is yellow next to the nozzle and
  // orange at its end.
  k.fill(flame, mix(kOrange, kYellow, clampf((14.0f - p.y) / 6.0f, 0.0f, 1.0f)), 1.0f);
  k.glow(flame, kOrange, 1.2f, 0.6f);
  k.glow(sdCircle(p, P(0, -4), 0.8f), kCyan, 0.8f, 0.8f);
  return k.c;
}

V3 blob(V2 p) {  // 16x16: soft glow, white so that the game's tints show
  // r is the distance from the centre divided by 8. It is 0 at the middle and reaches 1 eight
  // units out.
  float r = len(p) / 8.0f;
  // The halo falls to 0 at r = 1 and stays 0 beyond, because the clamp pins the base at 0. At r =
  // 0.5 it is about 0.53.
  float halo = std::pow(clampf(1.0f - r * r, 0.0f, 1.0f), 2.2f);
  float hot = std::exp(-r * r * 14.0f);
  // At the centre v = 0.85 + 0.25 = 1.1. At r = 0.5 it is about 0.46. A single white value times v
  // keeps all three channels equal.
  float v = 0.85f * halo + 0.25f * hot;
  return kWhite * v;
}

V3 star(V2 p) {  // 8x8 twinkle: a bright centre with a thin cross
  // Each ray is a Gaussian across its axis, with falloff 0.4, times a taper along it that reaches
  // 0 at |along| = 4.2.
  auto ray = [](float along, float across) {
    return std::exp(-across * across / 0.4f) * std::pow(clampf(1.0f - std::fabs(along) / 4.2f, 0.0f, 1.0f), 1.3f);
  };
  // Taking the max of the horizontal and vertical rays makes a cross without doubling up where
  // they overlap. The centre reaches 1 + 0.6 = 1.6. At (2.1, 0) the value is about 0.41.
  float v = std::max(ray(p.x, p.y), ray(p.y, p.x)) + 0.6f * std::exp(-dot(p, p) / 0.9f);
  return kWhite * v;
}

V3 shrap(V2 p) {  // 6x6 sliver
  Ink k;
  // The four vertices form a thin slanted quad about 5.2 wide and 1.8 tall.
  float d = sdPolygon(p, {P(-2.6f, 0.9f), P(-0.3f, -0.9f), P(2.6f, -0.8f), P(0.4f, 0.9f)});
  k.fill(d, rgb(255, 245, 225), 1.0f);
  k.glow(d, rgb(255, 245, 225), 0.6f, 0.5f);
  return k.c;
}

V3 spark(V2 p, V3 col) {  // pickup cores: an eight-ray burst
  Ink k;
  static const std::vector<V2> st = [] {
    std::vector<V2> v;
    for (int i = 0; i < 16; ++i) {
      // There are 16 vertices 22.5 degrees apart. Every fourth one uses radius 14.5, giving four
      // long rays on the axes. The remaining even ones use 8.5, giving four short diagonal rays,
      // and the odd ones use 2.6 and sit between the rays as notches. The shape is built once and
      // shared by every colour.
      float r = (i % 4 == 0) ? 14.5f : ((i % 2 == 0) ? 8.5f : 2.6f);
      float a = deg2rad(22.5f * static_cast<float>(i));
      v.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return v;
  }();
  float d = sdPolygon(p, st);
  k.shade(d, col, 0.6f, 1.0f, 2.0f);
  k.glow(d, col, 1.6f, 0.6f);
  core(k, p, P(0, 0), 3.0f, col);
  return k.c;
}

V3 crosshair(V2 p) {
  Ink k;
  V3 col = rgb(120, 255, 140);
  k.line(sdRing(p, P(0, 0), 8.5f, 0.0f), col, 0.7f);
  // The tick is written once in the folded space, from radius 4.5 to 14. It crosses the ring of
  // radius 8.5, and the four-way fold repeats it on each axis.
  V2 q = foldSectors(p, 4);
  k.line(sdSegment(q, P(0, 4.5f), P(0, 14)), col, 0.6f);
  k.glow(sdCircle(p, P(0, 0), 0.9f), kWhite, 0.8f, 1.0f);
  return k.c;
}

// ---------------------------------------------------------------- title card

struct Stroke {
  // One open polyline of a letter. A letter can need several strokes, as the bar of an E or the
  // leg of an R does.
  std::vector<V2> pts;
};

// Letters on a 1 x 1.4 box, y down.
std::vector<Stroke> letter(char c) {
  // Coordinates run from 0 to 1 across and 0 to 1.4 down. Any character missing from the switch
  // returns no strokes and so draws as blank space.
  switch (c) {
    case 'Z':
      return {{{P(0, 0), P(1, 0), P(0, 1.4f), P(1, 1.4f)}}};
    case 'E':
      return {{{P(1, 0), P(0, 0), P(0, 1.4f), P(1, 1.4f)}}, {{P(0, 0.7f), P(0.75f, 0.7f)}}};
    case 'N':
      return {{{P(0, 1.4f), P(0, 0), P(1, 1.4f), P(1, 0)}}};
    case 'T':
      return {{{P(0, 0), P(1, 0)}}, {{P(0.5f, 0), P(0.5f, 1.4f)}}};
    case 'A':
      return {{{P(0, 1.4f), P(0.5f, 0), P(1, 1.4f)}}, {{P(0.22f, 0.9f), P(0.78f, 0.9f)}}};
    case 'R':
      return {{{P(0, 1.4f), P(0, 0), P(0.72f, 0), P(1, 0.24f), P(1, 0.46f), P(0.72f, 0.7f), P(0, 0.7f)}},
              {{P(0.45f, 0.7f), P(1, 1.4f)}}};
    default:
      return {};
  }
}

V3 logo(V2 p) {
  static const std::vector<Stroke> strokes = [] {
    std::vector<Stroke> all;
    const std::string word = "ZENTARA";
    // Each letter is 50 wide and 70 tall (1.4 × 50), with 16 units between letters.
    const float lw = 50.0f, gap = 16.0f, lh = lw * 1.4f;
    // Seven letters and six gaps give 446 units. Starting at -total / 2 = -223 centres the word
    // horizontally.
    const float total = lw * 7 + gap * 6;
    const float x0 = -total / 2.0f, y0 = -78.0f;
    for (size_t i = 0; i < word.size(); ++i)
      for (Stroke s : letter(word[i])) {
        // The stroke is taken by value, so its points can be rewritten in place before it is
        // stored.
        for (V2& v : s.pts) {
          float x = x0 + static_cast<float>(i) * (lw + gap) + v.x * lw;
          float y = y0 + v.y * lw;
          // The shear is zero on the baseline (y0 + lh = -8) and grows upward. The top row at y =
          // -78 moves right by 70 * 0.22 = 15.4, which tilts each letter forward.
          x += (y0 + lh - y) * 0.22f;  // forward lean
          v = {x, y};
        }
        all.push_back(s);
      }
    return all;
  }();
  Ink k;
  // A dark card behind everything, so the sign reads on the white loading screen too.
  float plate = sdBox(p, P(0, 0), P(246, 118)) - 8.0f;
  // The box has half-size (246, 118), and subtracting 8 rounds its corners with radius 8.
  k.fill(plate, rgb(16, 8, 30), 1.0f);
  // Adding 3 moves the contour 3 units inside the card's edge, so the border line sits just within
  // it.
  k.line(plate + 3.0f, rgb(120, 60, 220), 0.7f, 1.5f, 0.3f);
  float dc = 1e9f;
  // The distance to the nearest stroke over all letters is built with min, starting from a value
  // larger than any real distance.
  for (const Stroke& s : strokes) dc = std::min(dc, sdPolyline(p, s.pts));
  // Subtracting 7 gives every stroke a half-width of 7.
  float d = dc - 7.0f;
  // Chrome-like gradient through the letters, cyan on top to magenta below.
  float ty = clampf((p.y + 78.0f) / 70.0f, 0.0f, 1.0f);
  // The blend factor ty is 0 at the top of the letters (y = -78) and 1 at their baseline (y = -8),
  // matching the 70-unit letter height.
  V3 fillCol = mix(rgb(60, 220, 255), rgb(255, 40, 190), ty);
  k.shade(d, fillCol, 0.25f, 0.75f, 6.0f);
  k.line(d, mix(kWhite, fillCol, 0.4f), 1.3f, 2.0f, 0.6f);
  // d - 5 is zero 5 units outside the letters' edge. This draws a second magenta outline around
  // the whole word.
  k.line(d - 5.0f, rgb(255, 60, 200), 0.8f, 2.5f, 0.5f);
  // Horizon and a receding floor grid under the word.
  const float horizon = 36.0f;
  // Only pixels at most 12 units above the horizon reach the horizon line. Any glow it has is cut
  // off higher up, above the letters.
  if (p.y > horizon - 12.0f) {
    V3 gridCol = rgb(150, 60, 255);
    k.line(p.y - horizon, rgb(255, 80, 200), 0.9f, 2.0f, 0.5f);
    if (p.y > horizon) {
      // The card's lower edge is at 118 + 8 = 126, which gives the depth of about 90 noted beside.
      float depth = p.y - horizon;  // 0 at horizon, ~90 at the bottom
      // The grid fades to 0 at |x| = 250 and over the last 20 units above y = 118. It therefore
      // vanishes before the card's edges.
      float fade = clampf(1.0f - std::fabs(p.x) / 250.0f, 0.0f, 1.0f) * clampf((118.0f - p.y) / 20.0f, 0.0f, 1.0f);
      // verticals converge on a vanishing point above the horizon
      float vx = p.x * 40.0f / (depth + 40.0f);  // x position at the horizon
      // vx maps each pixel back to the horizon. At depth 40, x = 44 gives vx = 22, a whole cell.
      // The vertical lines therefore spread out in proportion to depth + 40 and meet 40 units
      // above the horizon.
      float cell = 22.0f;
      // This is the distance to the nearest vertical line, measured at the horizon and then scaled
      // back up by (depth + 40) / 40 into screen units. For p = (33, 76), vx = 16.5, which is 0.25
      // of a cell, or 5.5 units, from the nearest line. That becomes 11 units on screen.
      float gx = std::fabs(vx / cell - std::round(vx / cell)) * cell * (depth + 40.0f) / 40.0f;
      // horizontals get closer together toward the horizon
      float z = 400.0f / (depth + 4.0f);
      // A horizontal line falls wherever z is a whole number, that is at depth = 400 / n - 4. For
      // n = 20, 10 and 5 that is depth 16, 36 and 76, so the lines crowd toward the horizon.
      // Multiplying by (depth + 4)² / 400 turns the gap in z back into screen distance.
      float gz = std::fabs(z - std::round(z)) * (depth + 4.0f) * (depth + 4.0f) / 400.0f;
      // The min of the two distances draws both line families with one line call.
      float g = std::min(gx, gz);
      k.line(g, gridCol * (0.9f * fade), 0.6f, 1.5f, 0.3f * fade);
    }
  }
  return k.c;
}

}  // namespace

// Gives the ship drawing a name outside the anonymous namespace, so other code can draw it.
V3 playerShip(V2 p) { return ship(p); }

const std::vector<SpriteDef>& spriteDefs() {
  // Each entry gives a file path, a width, a height and the function that colours a point. The
  // table is built once. The three spark entries wrap spark in lambdas that fix its colour,
  // because every entry's function takes only the point.
  static const std::vector<SpriteDef> defs = {
      {"Graphics/tallislogo.bmp", 512, 256, logo},
      {"graphics/blueflat.bmp", 32, 32, ship},
      {"graphics/bullet.bmp", 32, 8, playerShot},
      {"graphics/rescuable.bmp", 32, 32, rescuable},
      {"graphics/rescuable2.bmp", 32, 32, rescuableHalo},
      {"graphics/49boss.bmp", 128, 128, twinBoss},
      {"graphics/asteroid1.bmp", 32, 32, asteroid},
      {"graphics/baddiebullet.bmp", 16, 16, enemyShot},
      {"graphics/BigBoss.bmp", 192, 192, bigBoss},
      {"graphics/crawler1.bmp", 32, 32, crawler},
      {"graphics/electrode1.bmp", 32, 32, electrode},
      {"graphics/fourway.bmp", 40, 40, fourway},
      {"graphics/Generator.bmp", 40, 40, generator},
      {"graphics/grunt3.bmp", 32, 32, shooter},
      {"graphics/grunt4.bmp", 32, 32, gunner},
      {"graphics/grunt8.bmp", 64, 64, hunter},
      {"graphics/grunt2.bmp", 32, 32, grunt2},
      {"graphics/grunt5.bmp", 32, 32, grunt5},
      {"graphics/grunt9.bmp", 32, 32, grunt9},
      {"graphics/grunt11.bmp", 32, 32, grunt11},
      {"graphics/grunt12.bmp", 96, 96, grunt12},
      {"graphics/grunt14.bmp", 48, 48, grunt14},
      {"graphics/launcher.bmp", 32, 32, launcherPod},
      {"graphics/invincible.bmp", 32, 32, invincible},
      {"graphics/invlauncher.bmp", 32, 32, invLauncher},
      {"graphics/lasercrawler1.bmp", 32, 32, laserCrawler},
      {"graphics/orbiter1.bmp", 32, 32, orbiter1},
      {"graphics/orbiter2.bmp", 32, 32, orbiter2},
      {"graphics/ringshot.bmp", 48, 24, ringShot},
      {"graphics/rocket.bmp", 16, 32, rocket},
      {"graphics/shuriken.bmp", 32, 32, shuriken},
      {"graphics/spikyBall.bmp", 32, 32, spikyBall},
      {"graphics/spinner.bmp", 32, 32, spinner},
      {"graphics/spreader.bmp", 32, 32, spreader},
      {"graphics/threeway.bmp", 32, 32, threeway},
      {"graphics/triplering.bmp", 32, 32, tripleRing},
      {"graphics/zap.bmp", 32, 12, zapShot},
      {"graphics/blob.bmp", 16, 16, blob},
      {"graphics/bluespark.bmp", 32, 32, [](V2 p) { return spark(p, rgb(90, 140, 255)); }},
      {"graphics/redspark.bmp", 32, 32, [](V2 p) { return spark(p, rgb(255, 70, 60)); }},
      {"graphics/yellowspark.bmp", 32, 32, [](V2 p) { return spark(p, rgb(255, 225, 70)); }},
      {"graphics/mouse.bmp", 32, 32, crosshair},
      {"graphics/star.bmp", 8, 8, star},
      {"graphics/shrap.bmp", 6, 6, shrap},
  };
  return defs;
}

}  // namespace ag
