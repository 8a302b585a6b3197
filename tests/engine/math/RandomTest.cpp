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

// A way of placing a point at random, and a region whose share of evenly spread points is known.
struct Spread {
  const char* what;
  std::uint64_t seed;
  Vector3 (*draw)();  // a point of the disc has z = 0
  bool onSurface;     // on the unit sphere, rather than within the unit ball or disc
  bool (*inRegion)(Vector3);
  double share;  // of the points in the region
  double tolerance;
};

void ExpectEvenSpread(const Spread& spread) {
  Random::Seed(spread.seed);
  int inside = 0;
  Vector3 sum(0);
  for (int i = 0; i < 10000; ++i) {
    const Vector3 p = spread.draw();
    if (spread.onSurface)
      ASSERT_NEAR(Magnitude(p), 1.0f, 1e-5f);
    else
      ASSERT_LE(SqrMagnitude(p), 1.0f);
    if (spread.inRegion(p)) ++inside;
    sum += p;
  }
  EXPECT_NEAR(inside / 10000.0, spread.share, spread.tolerance);
  EXPECT_LT(Magnitude(sum / 10000.0f), 0.03f) << "off centre";
}

TEST(Random, PointsFillTheBallTheSphereAndTheDiscEvenly) {
  const Spread spreads[] = {
      // Volume goes as r^3: an eighth of the points lie within radius 0.5.
      {"InsideUnitSphere", 23, [] { return Random::InsideUnitSphere(); }, false,
       [](Vector3 p) { return Magnitude(p) < 0.5f; }, 0.125, 0.02},
      // On a sphere the height is uniform in [-1, 1]: half the points have |z| < 0.5.
      {"OnUnitSphere", 29, [] { return Random::OnUnitSphere(); }, true,
       [](Vector3 p) { return std::fabs(p.z) < 0.5f; }, 0.5, 0.03},
      // Area goes as r^2: a quarter of the points lie within radius 0.5.
      {"InsideUnitCircle", 31,
       [] {
         const Vector2 p = Random::InsideUnitCircle();
         return Vector3(p.x, p.y, 0);
       },
       false, [](Vector3 p) { return Magnitude(p) < 0.5f; }, 0.25, 0.02},
  };
  for (const Spread& spread : spreads) {
    SCOPED_TRACE(spread.what);
    ExpectEvenSpread(spread);
  }
}

}  // namespace
}  // namespace vm
