#pragma once
#include <cstdint>
#include <random>

namespace zen {

// The game's one random generator.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }

  // Integer in [a, b], both ends included (ends may come in either order).
  int intIn(int a, int b) {
    if (b < a) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(engine_);
  }
  // Real in [a, b): may equal a, never b.
  float realIn(double a, double b) {
    if (!(b > a)) return static_cast<float>(a);
    double v = std::uniform_real_distribution<double>(a, b)(engine_);
    float f = static_cast<float>(v);
    if (f >= static_cast<float>(b)) f = std::nextafter(static_cast<float>(b), static_cast<float>(a));
    return f;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace zen
