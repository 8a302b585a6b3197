#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace vm {
namespace {

// Tolerances on the statistical checks below are five or more standard deviations wide, and the
// seed is fixed, so they cannot flicker.

std::vector<float> Draws(std::uint64_t seed, int count) {
  Random::Seed(seed);
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(Random::value());
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::InsideUnitSphere().x);
  }
  return out;
}

TEST(Random, SameSeedRepeatsTheSequence) {
  const std::vector<float> first = Draws(42, 50);
  EXPECT_EQ(Random::GetSeed(), 42u);
  EXPECT_EQ(Draws(42, 50), first);
  EXPECT_NE(Draws(43, 50), first);
}

TEST(Random, SeedZeroStillProducesVariedDraws) {
  // An all-zero generator state would be stuck at zero forever.
  const std::vector<float> draws = Draws(0, 20);
  EXPECT_GT(*std::max_element(draws.begin(), draws.end()), 0.0f);
  EXPECT_LT(*std::min_element(draws.begin(), draws.end()), 0.0f);
}

TEST(Random, EmptyIntRangeAlwaysGivesTheLowerBound) {
  struct Case {
    int a, b;
  };
  const Case cases[] = {{5, 5}, {5, 6}, {7, 3}, {-2, -1}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
  Random::Seed(7);
  for (const Case& c : cases) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(c.a, c.b), c.a) << c.a << ", " << c.b;
  }
}

TEST(Random, IntRangeExcludesTheTopAndSpreadsEvenly) {
  // 10000 draws over 10 values: 1000 each, standard deviation 30.
  Random::Seed(11);
  std::array<int, 10> counts{};
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++counts[v];
  }
  for (int v = 0; v < 10; ++v) {
    EXPECT_GT(counts[v], 850) << v;
    EXPECT_LT(counts[v], 1150) << v;
  }
}

TEST(Random, IntRangeHandlesNegativeAndFullWidthBounds) {
  Random::Seed(13);
  std::array<bool, 5> seen{};
  for (int i = 0; i < 500; ++i) {
    const int v = Random::Range(-3, 2);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 1);
    seen[v + 3] = true;
  }
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));

  // The widest span does not fit in an int; it must neither overflow nor favour one half.
  int negatives = 0;
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    if (v < 0) ++negatives;
  }
  EXPECT_GT(negatives, 400);
  EXPECT_LT(negatives, 600);
}

TEST(Random, FloatRangeStaysWithinItsInclusiveBounds) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0, 1}, {2, 5}, {5, 2}, {-1e6f, 1e-3f}, {3, 3}};
  Random::Seed(17);
  for (const Case& c : cases) {
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    double sum = 0.0;
    for (int i = 0; i < 2000; ++i) {
      const float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ", " << c.b;
      ASSERT_LE(v, hi) << c.a << ", " << c.b;
      sum += v;
    }
    // Uniform: the mean sits mid-range, give or take 0.2 of the width (far beyond chance).
    EXPECT_NEAR(sum / 2000, (lo + hi) / 2.0, 0.05 * (hi - lo)) << c.a << ", " << c.b;
  }
}

TEST(Random, ValueIsUniformOnTheUnitInterval) {
  // Mean 0.5 with standard deviation 0.29 / sqrt(10000) = 0.003; a quarter fall below 0.25.
  Random::Seed(19);
  double sum = 0.0;
  int belowQuarter = 0;
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    if (v < 0.25f) ++belowQuarter;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  EXPECT_NEAR(belowQuarter / 10000.0, 0.25, 0.02);
}

TEST(Random, InsideUnitSphereFillsTheBallEvenly) {
  // Volume goes as r^3: an eighth of the points lie within radius 0.5.
  Random::Seed(23);
  int inner = 0;
  Vector3 sum(0);
  for (int i = 0; i < 10000; ++i) {
    const Vector3 p = Random::InsideUnitSphere();
    ASSERT_LE(SqrMagnitude(p), 1.0f);
    if (Magnitude(p) < 0.5f) ++inner;
    sum += p;
  }
  EXPECT_NEAR(inner / 10000.0, 0.125, 0.02);
  EXPECT_LT(Magnitude(sum / 10000.0f), 0.03f);
}

TEST(Random, OnUnitSphereCoversTheSurfaceEvenly) {
  // On a sphere the height is uniform in [-1, 1]: half the points have |z| < 0.5.
  Random::Seed(29);
  int band = 0;
  Vector3 sum(0);
  for (int i = 0; i < 10000; ++i) {
    const Vector3 p = Random::OnUnitSphere();
    ASSERT_NEAR(Magnitude(p), 1.0f, 1e-5f);
    if (std::fabs(p.z) < 0.5f) ++band;
    sum += p;
  }
  EXPECT_NEAR(band / 10000.0, 0.5, 0.03);
  EXPECT_LT(Magnitude(sum / 10000.0f), 0.03f);
}

TEST(Random, InsideUnitCircleFillsTheDiscEvenly) {
  // Area goes as r^2: a quarter of the points lie within radius 0.5.
  Random::Seed(31);
  int inner = 0;
  Vector2 sum(0);
  for (int i = 0; i < 10000; ++i) {
    const Vector2 p = Random::InsideUnitCircle();
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    ASSERT_LE(r, 1.0f);
    if (r < 0.5f) ++inner;
    sum += p;
  }
  EXPECT_NEAR(inner / 10000.0, 0.25, 0.02);
  EXPECT_LT(std::hypot(sum.x, sum.y) / 10000.0f, 0.03f);
}

}  // namespace
}  // namespace vm
