/*
 * Checks the bearing convention (0 up, 90 right, -90 left), the bearing-to-offset helpers and
 * rectangle overlap, including touching corners. It also checks that Random's integer range
 * includes both ends while its real range stops below the upper one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Geometry.h"
#include "core/Random.h"

namespace zen {
namespace {

TEST(Geometry, BearingsAndOverlap) {
  EXPECT_NEAR(pointBearing(0, 0, 0, -10), 0, 1e-4);
  EXPECT_NEAR(pointBearing(0, 0, 10, 0), 90, 1e-4);
  EXPECT_NEAR(std::fabs(pointBearing(0, 0, 0, 10)), 180, 1e-4);  // straight below: -180 by the formula
  EXPECT_NEAR(pointBearing(0, 0, -10, 0), -90, 1e-4);
  EXPECT_NEAR(bearingDX(90, 2), 2, 1e-5);
  EXPECT_NEAR(bearingDY(180, 2), 2, 1e-5);
  // The first rectangle ends at 10 and the second starts there, so they touch and count as
  // overlapping. Starting at 10.01 leaves a gap.
  EXPECT_TRUE(rectsOverlap(0, 0, 10, 10, 10, 10, 5, 5));  // touching corners count
  EXPECT_FALSE(rectsOverlap(0, 0, 10, 10, 10.01, 0, 5, 5));
}

TEST(RandomNumbers, RangesIncludeTheirEnds) {
  // The fixed seed 7 makes each run draw the same sequence.
  Random rng(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.intIn(1, 3);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    sawLow |= v == 1;
    sawHigh |= v == 3;
    float r = rng.realIn(-0.5, 0.5);
    ASSERT_GE(r, -0.5f);
    ASSERT_LT(r, 0.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
}  // namespace zen
