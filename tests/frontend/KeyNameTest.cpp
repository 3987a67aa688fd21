/*
 * Checks keyName over every code from -1 to 256 against a table of expected names: the listed
 * special keys plus generated digits, letters, numpad digits and function keys. Any code not in
 * the table must give an empty string.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frontend/KeyNames.h"

namespace zen {
namespace {

TEST(KeyName, EveryCodeHasItsNameOrNone) {
  // clang-format off
  std::map<int, std::string> expected = {
      {8, "Backspace"},       {9, "Tab"},              {12, "Clear"},          {13, "Return"},
      {19, "Pause"},          {20, "Caps Lock"},       {32, "Space"},          {33, "Page Up"},
      {34, "Page Down"},      {35, "End"},             {36, "Home"},           {37, "Left"},
      {38, "Up"},             {39, "Right"},           {40, "Down"},           {41, "Select"},
      {42, "Print"},          {43, "Execute"},         {44, "Screen"},         {45, "Insert"},
      {46, "Delete"},         {47, "Help"},            {106, "Numpad *"},      {107, "Numpad +"},
      {109, "Numpad -"},      {110, "Numpad ."},       {111, "Numpad /"},      {144, "Num Lock"},
      {145, "Scroll Lock"},   {160, "Shift (Left)"},   {161, "Shift (Right)"}, {162, "Control (Left)"},
      {163, "Control (Right)"}, {164, "Alt key (Left)"}, {165, "Alt key (Right)"}, {192, "Tilde"},
      {189, "Minus"},         {187, "Equals"},         {219, "Bracket (Open)"}, {221, "Bracket (Close)"},
      {226, "Backslash"},     {186, "Semi-colon"},     {222, "Quote"},         {188, "Comma"},
      {190, "Period"},        {191, "Slash"},
  };
  // clang-format on
  for (int c = 0; c <= 9; ++c) expected[48 + c] = std::to_string(c);
  for (int c = 0; c < 26; ++c) expected[65 + c] = std::string(1, static_cast<char>('A' + c));
  for (int c = 0; c <= 9; ++c) expected[96 + c] = "Numpad " + std::to_string(c);
  // c starts at 1, so F1 is code 112 and F12 is code 123.
  for (int c = 1; c <= 12; ++c) expected[111 + c] = "F" + std::to_string(c);
  // A map silently merges repeated keys, so a total of 104 proves no generated range overwrote a
  // listed code.
  ASSERT_EQ(expected.size(), 46u + 10 + 26 + 10 + 12);

  // Every code from -1 to 256: the named ones by the table, every other one (Escape, the
  // generic Shift/Control/Alt, 108, F13...) empty.
  for (int code = -1; code <= 256; ++code) {
    auto it = expected.find(code);
    // Streaming the code names the failing entry.
    EXPECT_EQ(keyName(code), it == expected.end() ? "" : it->second) << "code " << code;
  }
}

}  // namespace
}  // namespace zen
