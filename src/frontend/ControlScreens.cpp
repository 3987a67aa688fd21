/*
 * Draws the key and joystick configuration panels inside menus. Everything is placed in reference
 * pixels around the screen centre through Layout, scaled to the current display. The key panel
 * draws six boxes from kKeyBoxes and reports a clicked box; KeyCaptureScreen then waits for a key,
 * and assignKey writes it into the Settings field that box points to. The joystick panel shows
 * live stick previews and lets axis labels cycle through six names on click. It also takes held
 * joystick buttons into the pause, suicide and digital fire settings while the pointer rests on
 * their boxes. All of these read and change ctx.settings directly.
 */
#include "frontend/ControlScreens.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "core/TextLayout.h"
#include "frontend/KeyNames.h"
#include "frontend/MenuWidget.h"
#include "gameplay/JoystickReaders.h"

namespace zen {
namespace {

// Placement around the display centre in reference pixels.
struct Layout {
  GameContext& ctx;
  // The centre uses integer halving, then the offset is scaled: with width 1024 and scaleX 1.25,
  // px(-100) is 512 - 125 = 387.
  float px(float a) const { return static_cast<float>(ctx.screenWidth / 2) + a * ctx.scaleX; }
  float py(float b) const { return static_cast<float>(ctx.screenHeight / 2) + b * ctx.scaleY; }
  float w(float v) const { return v * ctx.scaleX; }
  float h(float v) const { return v * ctx.scaleY; }
};

// Reference pixels kept clear between a label and the box it names.
constexpr float kLabelGap = 5;

struct Box {
  float a, b, w, h;  // outer rectangle, reference pixels around the centre
};

bool pointerOver(const Layout& l, const Box& box) {
  const Input& in = l.ctx.input;
  // The pointer is tested as a zero-size rectangle against the box's scaled screen rectangle.
  return rectsOverlap(in.mouseX(), in.mouseY(), 0, 0, l.px(box.a), l.py(box.b), l.w(box.w), l.h(box.h));
}

void outerRect(const Layout& l, const Box& box) {
  // The inner rectangle is drawn over this one, so the red that stays visible is a border as wide
  // as the inset.
  l.ctx.gfx.setColour(255, 0, 0);
  l.ctx.gfx.fillRect(l.px(box.a), l.py(box.b), l.w(box.w), l.h(box.h));
}

// The inner rectangle lights green while the pointer is on the box.
void innerRect(const Layout& l, const Box& box, float inset) {
  if (pointerOver(l, box))
    l.ctx.gfx.setColour(0, 255, 0);
  else
    l.ctx.gfx.setColour(0, 0, 0);
  l.ctx.gfx.fillRect(l.px(box.a + inset), l.py(box.b + inset), l.w(box.w - 2 * inset), l.h(box.h - 2 * inset));
}

void smallText(const Layout& l, const std::string& text, float a, float b) {
  Graphics& g = l.ctx.gfx;
  // Leaves the colour and scale changed, which is why callers call setScale(1, 1) after it.
  g.setColour(255, 255, 255);
  g.setScale(0.75f / l.ctx.scaleX, 0.75f);
  g.drawText(text, l.px(a), l.py(b));
}

// Lowest key code hit since the keys were flushed; 0 when none.
int lowestKeyHit(Input& input) {
  // Starts at 1 so that 0 stays free to mean "none"; codes are checked in ascending order, so when
  // two keys were hit the lower code wins.
  for (int vk = 1; vk < kKeyCount; ++vk)
    if (input.keyHit(vk) > 0) return vk;
  return 0;
}

// The key boxes around the display centre, in the order their clicks are tested.
struct KeyBox {
  Box box;
  // A member pointer, so assignKey can write any of the six key fields given only the box index.
  int Settings::*setting;
};
// The index order is part of the interface: clickedKeyBox returns these indices and assignKey
// takes them back.
const std::array<KeyBox, 6> kKeyBoxes{{{{-12.5f, -100, 25, 25}, &Settings::keyUp},
                                       {{-12.5f, -50, 25, 25}, &Settings::keyDown},
                                       {{-37.5f, -75, 25, 25}, &Settings::keyLeft},
                                       {{12.5f, -75, 25, 25}, &Settings::keyRight},
                                       {{12.5f, 0, 65, 25}, &Settings::keySuicide},
                                       {{12.5f, 40, 65, 25}, &Settings::keyLockFire}}};

const char* const kAxisNames[] = {"joyX", "joyY", "joyZ", "joyR", "joyU", "joyV"};

std::string nextAxisName(const std::string& name) {
  // joyV wraps to joyX; a name not in the list is returned unchanged, so clicking its label
  // changes nothing.
  for (int i = 0; i < 6; ++i)
    if (name == kAxisNames[i]) return kAxisNames[(i + 1) % 6];
  return name;
}

// Clicking an axis label moves its setting to the next axis; the label shows the change next frame.
void axisLabel(GameContext& ctx, const std::shared_ptr<stringMenuItem>& label, std::string& setting) {
  label->updateHover(ctx);
  // The label was built from the old setting, so the new name appears when the labels are made
  // again on the next call.
  if (label->isHovered() && ctx.input.mouseHit(1) > 0) setting = nextAxisName(setting);
  label->draw(ctx);
}

// Any joystick button held while the pointer rests on the box is taken; the highest one wins.
void captureButton(GameContext& ctx, const Layout& l, const Box& box, int& setting) {
  if (!pointerOver(l, box)) return;
  // Every held button overwrites the setting, so the highest-numbered held button is the one kept.
  for (int n = 0; n < kJoyButtons; ++n)
    if (ctx.input.joyButtonDown(ctx.settings.joyPort, n)) setting = n;
}

// Stick preview: a frame, the dead-zone square and a dot where the stick points.
void stickPreview(GameContext& ctx, const Layout& l, float a, float t, float vx, float vy, float k) {
  Graphics& g = ctx.gfx;
  g.setColour(255, 0, 0);
  g.fillRect(l.px(a), l.py(-100), l.w(50), l.h(50));
  g.setColour(0, 0, 0);
  g.fillRect(l.px(a + 2), l.py(-98), l.w(46), l.h(46));
  smallText(l, a < 0 ? "Movement" : "Shooting", a, -120);
  g.setScale(1, 1);
  const float c = a + 25;  // centre of the frame
  g.setColour(0, 255, 0);
  // The dead-zone square has side 5·t reference pixels, centred on the frame: a threshold of 2
  // gives a 10-pixel square.
  g.fillRect(l.px(c - 2.5f * t), l.py(-75 - 2.5f * t), l.w(5 * t), l.h(5 * t));
  g.setColour(0, 0, 0);
  // The inner square is offset 1 reference pixel but shrunk by 4 screen pixels, leaving a green
  // outline.
  g.fillRect(l.px(c + 1 - 2.5f * t), l.py(-74 - 2.5f * t), 5 * t * ctx.scaleX - 4, 5 * t * ctx.scaleY - 4);
  g.setColour(0, 0, 255);
  // An axis value equal to k moves the dot 25 reference pixels, which is half the frame's width.
  g.fillOval(l.px(c - 3 + 25 * vx / k), l.py(-78 + 25 * vy / k), 8, 8);
}

}  // namespace

std::optional<int> keyConfigScreen(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  Settings& s = ctx.settings;
  const Layout l{ctx};
  g.setColour(255, 255, 255);
  g.setRotation(0);
  g.setScale(ctx.scaleX / 1.5f, ctx.scaleY / 1.5f);
  g.drawText("Movement Keys", l.px(-70), l.py(-120));
  g.setScale(1, 1);

  const Box &up = kKeyBoxes[0].box, &down = kKeyBoxes[1].box, &left = kKeyBoxes[2].box, &right = kKeyBoxes[3].box,
            &suicide = kKeyBoxes[4].box, &lockFire = kKeyBoxes[5].box;
  // All outer rectangles are drawn before any inner one, so no red rectangle covers another box's
  // inner rectangle.
  for (const Box* b : {&up, &left, &right, &down, &suicide, &lockFire}) outerRect(l, *b);
  for (const Box* b : {&suicide, &lockFire, &up, &left, &right, &down}) innerRect(l, *b, 1);

  g.setColour(255, 255, 255);
  g.setScale(0.9f / ctx.scaleX, 0.9f);
  // The names come from the settings at this call, so a key set through assignKey shows on the
  // next call.
  const std::array<std::pair<const Box*, int>, 6> named{{{&up, s.keyUp},
                                                         {&left, s.keyLeft},
                                                         {&right, s.keyRight},
                                                         {&down, s.keyDown},
                                                         {&suicide, s.keySuicide},
                                                         {&lockFire, s.keyLockFire}}};
  for (const auto& [box, code] : named) g.drawText(keyName(code), l.px(box->a + 5), l.py(box->b + 2));

  const float labelScaleX = 0.75f / ctx.scaleX;
  g.setScale(labelScaleX, 0.75f);
  // A label starts at its place unless the font is too wide for it to end before its box.
  auto labelLeftOf = [&](const char* text, float a, const Box& box) {
    // endsBy is where the label must start for its scaled width to end kLabelGap reference pixels
    // left of the box; the smaller x wins.
    const float endsBy = l.px(box.a - kLabelGap) - labelScaleX * static_cast<float>(g.textWidth(text));
    g.drawText(text, std::min(l.px(a), endsBy), l.py(box.b));
  };
  labelLeftOf("Suicide Key:", -55, suicide);
  labelLeftOf("Lock Fire Button:", -90, lockFire);
  g.drawText("Click mouse on the key you wish to change,", l.px(-100), l.py(80));
  g.drawText("then press a key to re-assign the button.", l.px(-90), l.py(100));

  // The whole box list is tested from the first box; the owner calls clickedKeyBox itself to
  // continue after a capture.
  return clickedKeyBox(ctx, 0);
}

std::optional<int> clickedKeyBox(GameContext& ctx, int from) {
  const Layout l{ctx};
  for (int i = from; i < static_cast<int>(kKeyBoxes.size()); ++i)
    if (pointerOver(l, kKeyBoxes[i].box) && ctx.input.mouseHit(1) > 0) return i;
  return std::nullopt;
}

void assignKey(GameContext& ctx, int box, int code) {
  // box is an index into kKeyBoxes, as returned by keyConfigScreen or clickedKeyBox.
  int& setting = ctx.settings.*kKeyBoxes[box].setting;
  setting = code;
  ctx.trace().event("keyAssigned", JsonObject().set("code", setting));
}

Next KeyCaptureScreen::step(GameContext& ctx) {
  // Keys are flushed on the first step only, so a key hit before the capture opened is not taken
  // as the answer.
  if (!keysFlushed_) ctx.input.flushKeys();
  keysFlushed_ = true;
  ctx.trace().frame().set("waitingForKey", true);
  // Presenting ends a paced frame, after which the stack calls afterFrame to look at that frame's
  // key hits.
  return Next::present(true);
}

Next KeyCaptureScreen::afterFrame(GameContext& ctx) {
  // The code is handed to the screen below as its resume result; with no key hit, the screen stays
  // for another frame.
  if (int code = lowestKeyHit(ctx.input)) return Next::leave(code);
  return Next::stay();
}

void joystickConfigScreen(GameContext& ctx, int joystickCount) {
  Graphics& g = ctx.gfx;
  Settings& s = ctx.settings;
  const Layout l{ctx};
  // The labels are built again on every call from the current settings, so they carry no hover or
  // click state between frames.
  auto makeLabel = [&](const std::string& text, float a, float b) {
    auto item = stringMenuItem::Create(text, l.px(a), l.py(b));
    item->setTextScaleX(0.5f);
    item->setTextScaleY(0.5f);
    item->setColour(255, 255, 255);
    item->setHoverColour(255, 0, 0);
    return item;
  };
  auto moveX = makeLabel(s.joyMoveXAxis, -45, -100), moveY = makeLabel(s.joyMoveYAxis, -45, -75);
  auto fireX = makeLabel(s.joyFireXAxis, 100, -100), fireY = makeLabel(s.joyFireYAxis, 100, -75);

  g.setRotation(0);
  if (joystickCount == 0) {
    g.setColour(255, 255, 255);
    g.setScale(ctx.scaleX / 1.5f, ctx.scaleY / 1.5f);
    constexpr std::string_view kNoJoysticks = "No joysticks found.";
    // Centred by the count of characters times the width of "A", as TextLayout does for all text.
    g.drawText(std::string(kNoJoysticks), centredByA(ctx, kNoJoysticks), static_cast<float>(ctx.screenHeight / 2));
    return;
  }

  g.resetDrawState();
  const float mx = joyAxisValue(ctx, s.joyMoveXAxis), my = joyAxisValue(ctx, s.joyMoveYAxis);
  const float fx = joyAxisValue(ctx, s.joyFireXAxis), fy = joyAxisValue(ctx, s.joyFireYAxis);
  const float t = s.joyThreshold;
  // A modifier of 0 (hand-edited file) would throw the dot to infinity.
  const float k = s.joyModifier == 0 ? 1.0f : static_cast<float>(s.joyModifier);

  stickPreview(ctx, l, -100, t, mx, my, k);

  smallText(l, "Suicide Button", -100, -45);
  smallText(l, "Pause Button", 50, -45);
  g.setScale(1, 1);
  const Box suicideBox{-100, -30, 40, 40}, pauseBox{50, -30, 40, 40};
  outerRect(l, suicideBox);
  innerRect(l, suicideBox, 2);
  outerRect(l, pauseBox);
  innerRect(l, pauseBox, 2);
  g.setColour(255, 255, 255);
  g.setScale(ctx.scaleX, ctx.scaleY);
  g.drawText(std::to_string(s.joySuicideButton), l.px(-90), l.py(-25));
  g.drawText(std::to_string(s.joyPauseButton), l.px(60), l.py(-25));

  // When one button is held while the pointer is over either box, it goes into that box's setting.
  captureButton(ctx, l, pauseBox, s.joyPauseButton);
  captureButton(ctx, l, suicideBox, s.joySuicideButton);

  axisLabel(ctx, moveX, s.joyMoveXAxis);
  axisLabel(ctx, moveY, s.joyMoveYAxis);
  g.resetDrawState();

  // A joyDualAnalog value other than 0 or 1 draws neither the fire preview nor the fire buttons.
  if (s.joyDualAnalog == 1) {
    stickPreview(ctx, l, 50, t, fx, fy, k);
    axisLabel(ctx, fireX, s.joyFireXAxis);
    axisLabel(ctx, fireY, s.joyFireYAxis);
  } else if (s.joyDualAnalog == 0) {
    smallText(l, "Shooting", 50, -120);
    g.setScale(1, 1);
    // Digital fire is four 15-pixel boxes laid out in a cross, each taking a held button like the
    // pause and suicide boxes do.
    const Box up{65, -100, 15, 15}, left{50, -85, 15, 15}, right{80, -85, 15, 15}, down{65, -70, 15, 15};
    for (const Box* b : {&up, &left, &right, &down}) {
      outerRect(l, *b);
      innerRect(l, *b, 1);
    }
    const std::array<std::pair<const Box*, int>, 4> numbers{{{&up, s.joyFireUpButton},
                                                             {&left, s.joyFireLeftButton},
                                                             {&right, s.joyFireRightButton},
                                                             {&down, s.joyFireDownButton}}};
    for (const auto& [box, n] : numbers) smallText(l, std::to_string(n), box->a + 5, box->b + 2);
    g.setScale(1, 1);
    captureButton(ctx, l, up, s.joyFireUpButton);
    captureButton(ctx, l, down, s.joyFireDownButton);
    captureButton(ctx, l, left, s.joyFireLeftButton);
    captureButton(ctx, l, right, s.joyFireRightButton);
  }
}

}  // namespace zen
