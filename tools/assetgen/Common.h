// Shared helpers for the asset generator: small maths, a seeded RNG, file output.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

constexpr float kPi = 3.14159265358979f;

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x) {
  float t = clampf((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
inline float deg2rad(float d) { return d * kPi / 180.0f; }

// splitmix64: tiny, fast, and identical on every platform, so output bytes never
// depend on the standard library's distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // uniform in [0, 1)
  float uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int irange(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  float bipolar() { return uniform() * 2.0f - 1.0f; }

 private:
  uint64_t state_;
};

// Writes bytes to path, creating missing parent folders. Returns false on failure.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xff));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

}  // namespace ag
