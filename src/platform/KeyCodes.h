#pragma once
// The key codes the game itself names. Keys are Windows virtual-key codes throughout (the
// settings file stores them), so every back end translates its keys into these numbers.
namespace zen::vk {

inline constexpr int Backspace = 8;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr int A = 65, C = 67, D = 68, S = 83, W = 87;

}  // namespace zen::vk
