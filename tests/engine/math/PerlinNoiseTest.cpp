#include "engine/math/PerlinNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vm {
namespace {

TEST(PerlinNoise, LatticePointsAreExactlyHalf) {
  // On a lattice point every corner's offset is zero or drops out of the blend.
  const float points[][2] = {{0, 0}, {1, 0}, {3, -7}, {-12, 255}, {256, 1000}, {-300, -301}};
  for (const auto& [x, y] : points) {
    EXPECT_EQ(PerlinNoise(x, y), 0.5f) << x << ", " << y;
  }
}

TEST(PerlinNoise, StaysWithinUnitRangeAndIsSmooth) {
  // Features are about a unit across, so 0.01 apart the value moves by roughly a hundredth
  // (about 0.013 at the steepest); a seam at a cell edge would jump by tenths.
  float maxStep = 0.0f;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      const float x = -20.0f + i * 0.137f;
      const float y = -13.0f + j * 0.171f;
      const float n = PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f) << x << ", " << y;
      ASSERT_LE(n, 1.0f) << x << ", " << y;
      maxStep = std::max(maxStep, std::fabs(PerlinNoise(x + 0.01f, y) - n));
      maxStep = std::max(maxStep, std::fabs(PerlinNoise(x, y + 0.01f) - n));
    }
  }
  EXPECT_LT(maxStep, 0.02f);
}

// Range of values along a line through the field.
float Spread(float x0, float y0, float dx, float dy) {
  float lo = 1.0f;
  float hi = 0.0f;
  for (int i = 0; i < 400; ++i) {
    const float n = PerlinNoise(x0 + i * dx, y0 + i * dy);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  return hi - lo;
}

TEST(PerlinNoise, VariesAlongBothAxes) {
  // Lines off the lattice, 40 units long: plenty of features to swing well away from 0.5.
  EXPECT_GT(Spread(0.0f, 0.5f, 0.1f, 0.0f), 0.3f);
  EXPECT_GT(Spread(0.5f, 0.0f, 0.0f, 0.1f), 0.3f);
}

}  // namespace
}  // namespace vm
