#pragma once
// Angles are degrees everywhere; a bearing is clockwise from straight up.
#include <cmath>
#include <numbers>

namespace zen {

inline constexpr double kDegToRad = std::numbers::pi / 180.0;

inline float sinDeg(double deg) { return static_cast<float>(std::sin(deg * kDegToRad)); }
inline float cosDeg(double deg) { return static_cast<float>(std::cos(deg * kDegToRad)); }
inline float tanDeg(double deg) { return static_cast<float>(std::tan(deg * kDegToRad)); }
inline float atan2Deg(double y, double x) { return static_cast<float>(std::atan2(y, x) / kDegToRad); }

// Bearing from the first point to the second: 0 when it is straight above, 90 to the right.
inline float pointBearing(double x1, double y1, double x2, double y2) { return -atan2Deg(x1 - x2, y1 - y2); }

// Touching edges count as overlap.
inline bool rectsOverlap(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
  return x2 <= x1 + w1 && x1 <= x2 + w2 && y2 <= y1 + h1 && y1 <= y2 + h2;
}

// Offsets for moving a distance along a bearing.
inline float bearingDX(double bearing, double distance) { return static_cast<float>(distance) * cosDeg(bearing - 90); }
inline float bearingDY(double bearing, double distance) { return static_cast<float>(distance) * sinDeg(bearing - 90); }

}  // namespace zen
