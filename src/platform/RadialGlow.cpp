#include "platform/RadialGlow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zen {
namespace {

constexpr int kLargestGlow = 64;
constexpr int kSamplesPerTexel = 4;
// Tolerances in 1/255 of full brightness, before the game's tint and alpha scale it down.
constexpr float kMaxError = 12.0f;
constexpr float kMeanError = 2.0f;

bool isGrey(const RgbaImage& image) {
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const int r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
    if (std::abs(r - g) > 2 || std::abs(r - b) > 2) return false;
  }
  return true;
}

// The red channel as bilinear filtering shows it at (u, v) in texels, zero beyond the edge.
float filtered(const RgbaImage& image, float u, float v) {
  const float x = u - 0.5f, y = v - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto texel = [&](int tx, int ty) -> float {
    if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) return 0;
    return image.pixels[(static_cast<size_t>(ty) * image.width + tx) * 4] / 255.0f;
  };
  return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
         (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
}

// Solves the 4x4 system a x = b by Gaussian elimination with partial pivoting.
bool solve4(std::array<std::array<double, 5>, 4> m, std::array<double, 4>* x) {
  for (int i = 0; i < 4; ++i) {
    int pivot = i;
    for (int k = i + 1; k < 4; ++k)
      if (std::fabs(m[k][i]) > std::fabs(m[pivot][i])) pivot = k;
    if (std::fabs(m[pivot][i]) < 1e-12) return false;
    std::swap(m[i], m[pivot]);
    for (int k = 0; k < 4; ++k) {
      if (k == i) continue;
      const double f = m[k][i] / m[i][i];
      for (int j = i; j < 5; ++j) m[k][j] -= f * m[i][j];
    }
  }
  for (int i = 0; i < 4; ++i) (*x)[i] = m[i][4] / m[i][i];
  return true;
}

}  // namespace

float RadialGlowProfile::at(float s) const {
  if (s >= 1.0f) return 0.0f;
  return std::max(0.0f, (1.0f - s) * (c[0] + s * (c[1] + s * (c[2] + s * c[3]))));
}

RadialGlowProfile RadialGlowProfile::withCoefficients(const std::array<float, 4>& coefficients) {
  RadialGlowProfile p;
  p.c = coefficients;
  p.measureReach();
  return p;
}

void RadialGlowProfile::measureReach() {
  // Sampled eight times finer than the table; reach() keeps a margin for what falls between.
  constexpr int kSub = 8;
  envelope_[kReachSteps] = 0;  // at(1) and beyond
  float brightest = 0;
  for (int i = kReachSteps - 1; i >= 0; --i) {
    for (int k = 0; k <= kSub; ++k) {
      const float r = (i + static_cast<float>(k) / kSub) / kReachSteps;
      brightest = std::max(brightest, at(r * r));
    }
    envelope_[static_cast<size_t>(i)] = brightest;
  }
}

float RadialGlowProfile::reach(float brightness) const {
  // Less than 0.45 of a step: rounds to nothing however the blender rounds to nearest.
  constexpr float kInvisible = 0.45f / 255.0f;
  if (brightness <= 0.0f) return 0.0f;
  const float limit = kInvisible / brightness;
  // envelope_ falls from the centre outwards: the first entry under the limit bounds the rest.
  const auto first = std::partition_point(envelope_.begin(), envelope_.end(), [&](float e) { return e >= limit; });
  return static_cast<float>(first - envelope_.begin()) / kReachSteps;
}

std::optional<RadialGlowFit> fitRadialGlow(const RgbaImage& image) {
  if (image.width != image.height || image.width < 2 || image.width > kLargestGlow || !isGrey(image))
    return std::nullopt;
  const int n = image.width * kSamplesPerTexel;
  const float half = image.width / 2.0f;
  struct Sample {
    float s, value;
  };
  std::vector<Sample> samples;
  samples.reserve(static_cast<size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float u = (i + 0.5f) / kSamplesPerTexel, v = (j + 0.5f) / kSamplesPerTexel;
      const float dx = (u - half) / half, dy = (v - half) / half;
      samples.push_back({dx * dx + dy * dy, filtered(image, u, v)});
    }

  // Normal equations over the basis (1 - s) s^k, inside the circle.
  std::array<std::array<double, 5>, 4> m{};
  for (const Sample& p : samples) {
    if (p.s >= 1.0f) continue;
    double basis[4];
    for (int k = 0; k < 4; ++k) basis[k] = (1.0 - p.s) * std::pow(p.s, k);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) m[r][c] += basis[r] * basis[c];
      m[r][4] += basis[r] * p.value;
    }
  }
  std::array<double, 4> c{};
  if (!solve4(m, &c)) return std::nullopt;

  RadialGlowFit fit;
  fit.profile = RadialGlowProfile::withCoefficients(
      {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])});
  double total = 0;
  for (const Sample& p : samples) {
    const float err = std::fabs(fit.profile.at(p.s) - p.value) * 255.0f;
    fit.maxError = std::max(fit.maxError, err);
    total += err;
  }
  fit.meanError = static_cast<float>(total / samples.size());
  return fit;
}

bool drawableAsRadialGlow(const RgbaImage& image, RadialGlowProfile* profile) {
  auto fit = fitRadialGlow(image);
  if (!fit || fit->maxError > kMaxError || fit->meanError > kMeanError) return false;
  *profile = fit->profile;
  return true;
}

}  // namespace zen
