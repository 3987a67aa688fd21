/*
 * Turns a key code into the text shown in the key boxes. Digits, letters, numpad digits and F1 to
 * F12 are computed from their contiguous code ranges. Any other code is looked up in kNamedKeys.
 */
#include "frontend/KeyNames.h"

#include <utility>

namespace zen {
namespace {

// clang-format off
constexpr std::pair<int, const char*> kNamedKeys[] = {
    {8, "Backspace"},        {9, "Tab"},              {12, "Clear"},          {13, "Return"},
    {19, "Pause"},           {20, "Caps Lock"},       {32, "Space"},          {33, "Page Up"},
    {34, "Page Down"},       {35, "End"},             {36, "Home"},           {37, "Left"},
    {38, "Up"},              {39, "Right"},           {40, "Down"},           {41, "Select"},
    {42, "Print"},           {43, "Execute"},         {44, "Screen"},         {45, "Insert"},
    {46, "Delete"},          {47, "Help"},            {106, "Numpad *"},      {107, "Numpad +"},
    {109, "Numpad -"},       {110, "Numpad ."},       {111, "Numpad /"},      {144, "Num Lock"},
    {145, "Scroll Lock"},    {160, "Shift (Left)"},   {161, "Shift (Right)"}, {162, "Control (Left)"},
    {163, "Control (Right)"}, {164, "Alt key (Left)"}, {165, "Alt key (Right)"}, {192, "Tilde"},
    {189, "Minus"},          {187, "Equals"},         {219, "Bracket (Open)"}, {221, "Bracket (Close)"},
    {226, "Backslash"},      {186, "Semi-colon"},     {222, "Quote"},         {188, "Comma"},
    {190, "Period"},         {191, "Slash"},
};
// clang-format on

}  // namespace

std::string keyName(int code) {
  // Codes 48 to 57 map onto '0' to '9', so 53 gives "5".
  if (code >= 48 && code <= 57) return std::string(1, static_cast<char>('0' + code - 48));
  if (code >= 65 && code <= 90) return std::string(1, static_cast<char>('A' + code - 65));
  if (code >= 96 && code <= 105) return "Numpad " + std::to_string(code - 96);
  // Subtracting 111 numbers the keys from 1: code 112 gives "F1" and 123 gives "F12".
  if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
  // A linear scan of the table; the first entry with an equal code gives the name.
  for (const auto& [c, name] : kNamedKeys)
    if (c == code) return name;
  // An empty name draws nothing in its key box.
  return "";
}

}  // namespace zen
