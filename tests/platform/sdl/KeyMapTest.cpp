/*
 * Checks how SDL scancodes become the numeric key codes the game uses, plus two related lookups:
 * sided modifier codes mapped to a shared code, and SDL controller buttons mapped to button
 * indices. virtualKeyForScancode is tested two ways: by whole runs (letters, digits, function
 * keys, keypad) and by a fixed table of named keys. keyMappings is checked against the codes the
 * key-assignment screen names. Each test stands alone and shares no state.
 */
#include <SDL.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/sdl/KeyMap.h"

namespace zen {
namespace {

TEST(KeyMap, RunsOfLettersDigitsFunctionKeysAndNumpad) {
  // Relies on SDL numbering A to Z consecutively; the expected codes are ASCII 'A' to 'Z', 65 to
  // 90, and streaming i names the failing offset.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_A + i), 65 + i) << i;
  // SDL lists 1..9 then 0; the codes run 48..57 from 0.
  EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_0), 48);
  // SDL_SCANCODE_1 + i for i from 0 to 8 is keys 1 to 9, expected 49 to 57; for example i = 8 is
  // key 9, code 57.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_1 + i), 49 + i) << i;
  // F1 to F12 give 112 to 123.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_F1 + i), 112 + i) << i;
  // The keypad has the same order as the top row: keypad 0 gives 96, then keypad 1 to 9 give 97 to
  // 105.
  EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_KP_0), 96);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_KP_1 + i), 97 + i) << i;
}

TEST(KeyMap, NamedKeys) {
  // Keyed by scancode, so each scancode appears once, while codes may repeat: Return and keypad
  // Enter both give 13.
  const std::map<int, int> cases = {
      {SDL_SCANCODE_BACKSPACE, 8},      {SDL_SCANCODE_TAB, 9},
      {SDL_SCANCODE_RETURN, 13},        {SDL_SCANCODE_KP_ENTER, 13},
      {SDL_SCANCODE_ESCAPE, 27},        {SDL_SCANCODE_SPACE, 32},
      {SDL_SCANCODE_LEFT, 37},          {SDL_SCANCODE_UP, 38},
      {SDL_SCANCODE_RIGHT, 39},         {SDL_SCANCODE_DOWN, 40},
      {SDL_SCANCODE_PAGEUP, 33},        {SDL_SCANCODE_PAGEDOWN, 34},
      {SDL_SCANCODE_END, 35},           {SDL_SCANCODE_HOME, 36},
      {SDL_SCANCODE_INSERT, 45},        {SDL_SCANCODE_DELETE, 46},
      {SDL_SCANCODE_PRINTSCREEN, 44},   {SDL_SCANCODE_PAUSE, 19},
      {SDL_SCANCODE_CAPSLOCK, 20},      {SDL_SCANCODE_NUMLOCKCLEAR, 144},
      {SDL_SCANCODE_SCROLLLOCK, 145},   {SDL_SCANCODE_KP_MULTIPLY, 106},
      {SDL_SCANCODE_KP_PLUS, 107},      {SDL_SCANCODE_KP_MINUS, 109},
      {SDL_SCANCODE_KP_PERIOD, 110},    {SDL_SCANCODE_KP_DIVIDE, 111},
      {SDL_SCANCODE_LSHIFT, 160},       {SDL_SCANCODE_RSHIFT, 161},
      {SDL_SCANCODE_LCTRL, 162},        {SDL_SCANCODE_RCTRL, 163},
      {SDL_SCANCODE_LALT, 164},         {SDL_SCANCODE_RALT, 165},
      {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_MINUS, 189},
      {SDL_SCANCODE_EQUALS, 187},       {SDL_SCANCODE_LEFTBRACKET, 219},
      {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 226},
      {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_APOSTROPHE, 222},
      {SDL_SCANCODE_COMMA, 188},        {SDL_SCANCODE_PERIOD, 190},
      {SDL_SCANCODE_SLASH, 191},
  };
  // The scancode's SDL name in the failure message tells which entry broke.
  for (auto [scancode, vk] : cases)
    EXPECT_EQ(virtualKeyForScancode(scancode), vk) << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

TEST(KeyMap, EveryNamedCodeCanBeTyped) {
  // The codes the key-assignment screen has names for must all come from some key.
  const std::set<int> named = {8,   9,   12,  13,  19,  20,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,
                               42,  43,  44,  45,  46,  47,  106, 107, 109, 110, 111, 144, 145, 160, 161, 162,
                               163, 164, 165, 186, 187, 188, 189, 190, 191, 192, 219, 221, 222, 226};
  // Collects each code any mapping produces; duplicates collapse, so only coverage is tested, not
  // which key gives a code.
  std::set<int> produced;
  for (const KeyMapping& m : keyMappings()) produced.insert(m.vk);
  // Print (42) has no key on PC keyboards; Print Screen gives 44.
  for (int vk : named) {
    // Of the 46 named codes, all but 42 must be produced.
    if (vk == 42) continue;
    EXPECT_TRUE(produced.count(vk)) << vk;
  }
}

// A negative value or one at SDL_NUM_SCANCODES is outside the scancode range and must give 0. Mute
// is a valid scancode with no mapping and also gives 0.
TEST(KeyMap, UnknownAndOutOfRangeScancodesGiveNoCode) {
  EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(virtualKeyForScancode(-5), 0);
  EXPECT_EQ(virtualKeyForScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(virtualKeyForScancode(SDL_SCANCODE_MUTE), 0);
}

// Left/right Shift (160/161), Ctrl (162/163) and Alt (164/165) map to 16, 17 and 18. An ordinary
// code like 65 gives 0, and so does the generic 16 itself, so a generic code is not mapped again.
TEST(KeyMap, SidedModifiersAlsoReportTheGenericCode) {
  EXPECT_EQ(genericVirtualKey(160), 16);
  EXPECT_EQ(genericVirtualKey(161), 16);
  EXPECT_EQ(genericVirtualKey(162), 17);
  EXPECT_EQ(genericVirtualKey(163), 17);
  EXPECT_EQ(genericVirtualKey(164), 18);
  EXPECT_EQ(genericVirtualKey(165), 18);
  EXPECT_EQ(genericVirtualKey(65), 0);
  EXPECT_EQ(genericVirtualKey(16), 0);
}

// Every controller button below SDL_CONTROLLER_BUTTON_MAX with a non-negative index must get a
// distinct index from 0 to 18, and exactly 19 indices must be used; buttons returning a negative
// index are skipped as unmapped.
TEST(KeyMap, PadButtonsCoverZeroToEighteenOnce) {
  std::set<int> seen;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    int i = padButtonIndex(b);
    if (i < 0) continue;
    EXPECT_LE(i, 18);
    EXPECT_TRUE(seen.insert(i).second) << "button index used twice: " << i;
  }
  EXPECT_EQ(seen.size(), 19u);
  // A is index 0, Start is 7, and SDL's invalid button gives -1.
  EXPECT_EQ(padButtonIndex(SDL_CONTROLLER_BUTTON_A), 0);
  EXPECT_EQ(padButtonIndex(SDL_CONTROLLER_BUTTON_START), 7);
  EXPECT_EQ(padButtonIndex(SDL_CONTROLLER_BUTTON_INVALID), -1);
}

}  // namespace
}  // namespace zen
