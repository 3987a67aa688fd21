#pragma once
// The quad geometry both renderers decide alike, so that they skip the same quads and turn
// them by the same cosines. A quad: pivot (px, py), its first corner at offset (ox, oy) from
// the pivot, size w x h, turned about the pivot by (cs, sn).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zen {

// False when nothing of the quad can reach a cw x ch canvas or it has no area. Turned quads are
// bounded by the circle round the pivot that holds every corner.
inline bool quadVisible(float px, float py, float ox, float oy, float w, float h, float cs, float sn, int cw, int ch) {
  float x0, x1, y0, y1;
  if (sn == 0.0f && cs == 1.0f) {
    x0 = px + ox + std::min(0.0f, w);
    x1 = px + ox + std::max(0.0f, w);
    y0 = py + oy + std::min(0.0f, h);
    y1 = py + oy + std::max(0.0f, h);
  } else {
    const float r = std::hypot(std::fabs(ox) + std::fabs(w), std::fabs(oy) + std::fabs(h));
    x0 = px - r, x1 = px + r, y0 = py - r, y1 = py + r;
  }
  return x1 > 0 && y1 > 0 && x0 < cw && y0 < ch && w != 0 && h != 0;
}

// Indices drawing quads of four vertices each (corners in reading order) as two triangles.
inline std::vector<uint32_t> quadTriangleIndices(size_t quads) {
  std::vector<uint32_t> idx(quads * 6);
  for (size_t i = 0; i < quads; ++i) {
    const uint32_t b = static_cast<uint32_t>(i) * 4;
    const uint32_t tri[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
    std::copy(tri, tri + 6, idx.begin() + static_cast<ptrdiff_t>(i) * 6);
  }
  return idx;
}

// Cosine and sine of a rotation in degrees; the last one is kept, since runs of draws share it.
class RotationCache {
 public:
  void get(float degrees, float* cs, float* sn) {
    if (degrees == 0.0f) {
      *cs = 1;
      *sn = 0;
      return;
    }
    if (degrees != lastDegrees_) {
      const double rad = degrees * (3.14159265358979323846 / 180.0);
      lastDegrees_ = degrees;
      lastCos_ = static_cast<float>(std::cos(rad));
      lastSin_ = static_cast<float>(std::sin(rad));
    }
    *cs = lastCos_;
    *sn = lastSin_;
  }

 private:
  float lastDegrees_ = 0, lastCos_ = 1, lastSin_ = 0;
};

}  // namespace zen
