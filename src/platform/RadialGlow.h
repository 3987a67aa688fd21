#pragma once
// Soft round glows (grey images that fade from the centre) can be drawn from a fitted profile
// instead of a texture: on a software rasteriser a texture fetch costs more than the arithmetic.
#include <array>
#include <optional>

#include "platform/BmpFile.h"

namespace zen {

// Brightness at a point of the image's quad, with s the squared distance from the centre
// (1 at the middle of each edge): (1 - s) * (c0 + c1 s + c2 s^2 + c3 s^3) inside the unit
// circle, 0 outside.
struct RadialGlowProfile {
  std::array<float, 4> c{};
  float at(float s) const;

  // How far from the centre, as a fraction of the half-size, a glow whose brightest channel is
  // `brightness` (0-1, tint times alpha) can still change an 8-bit pixel: beyond it every
  // fragment adds less than half a step, which rounds away. 0 when it changes nothing at all.
  float reach(float brightness) const;
  // The profile with these coefficients, its reach measured.
  static RadialGlowProfile withCoefficients(const std::array<float, 4>& coefficients);

 private:
  void measureReach();

  static constexpr int kReachSteps = 64;
  // envelope[i]: the brightest the profile gets at i / kReachSteps of the half-size or beyond.
  std::array<float, kReachSteps + 1> envelope_{};
};

struct RadialGlowFit {
  RadialGlowProfile profile;
  float maxError = 0;  // against the filtered image, in 1/255 of full brightness
  float meanError = 0;
};

// Least-squares fit of the image as GL draws it (bilinear filtering, transparent outside).
// Only square grey images are fitted; nothing is returned for anything else.
std::optional<RadialGlowFit> fitRadialGlow(const RgbaImage& image);

// The fit is good enough that no one could tell the two apart on screen.
bool drawableAsRadialGlow(const RgbaImage& image, RadialGlowProfile* profile);

}  // namespace zen
