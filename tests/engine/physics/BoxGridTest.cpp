#include "engine/physics/BoxGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Random.h"

namespace {

using vm::BoxGrid;
using vm::Vector3;

// Whether the segment meets the closed box, worked out in double precision: a segment that only
// touches a face, an edge or a corner meets it.
bool Meets(Vector3 from, Vector3 to, const BoxGrid::Bounds& box) {
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const double a = from[i], d = static_cast<double>(to[i]) - a, low = box.low[i], high = box.high[i];
    if (d == 0) {
      if (a < low || a > high) return false;
      continue;
    }
    double near = (low - a) / d, far = (high - a) / d;
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

struct GridTest : ::testing::Test {
  // Boxes from a few centimetres to most of the field across, so some fill one cell and some span
  // dozens; a few share their sides exactly.
  void SetUp() override {
    vm::Random::Seed(17);
    for (int i = 0; i < 120; ++i) {
      const Vector3 centre(vm::Random::Range(-50.0f, 50.0f), vm::Random::Range(0.0f, 5.0f), vm::Random::Range(-50.0f, 50.0f));
      const float longest = i % 10 == 0 ? 60.0f : i % 3 == 0 ? 0.1f : 8.0f;
      const Vector3 half(vm::Random::Range(0.02f, longest), vm::Random::Range(0.1f, 3.0f), vm::Random::Range(0.02f, longest));
      boxes.push_back({centre - half, centre + half});
    }
    boxes.push_back({{10, 0, 10}, {12, 2, 12}});
    boxes.push_back({{12, 0, 10}, {14, 2, 12}});
    // Bounds no cell can hold: one of no number, and one reaching far past any world.
    const float nan = std::nanf("");
    boxes.push_back({{nan, 0, 0}, {1, 1, nan}});
    boxes.push_back({{-1e9f, -1, -1e9f}, {1e9f, 0.5f, 1e9f}});
    grid.Build(boxes);
  }

  // Every box the segment meets is offered, and none twice.
  void Check(Vector3 from, Vector3 to) {
    std::vector<int> offered(boxes.size(), 0);
    grid.Offer(from, to, [&](std::uint32_t k) {
      ++offered[k];
      return false;
    });
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      EXPECT_LE(offered[k], 1) << "box " << k << " offered twice";
      if (Meets(from, to, boxes[k])) {
        EXPECT_EQ(offered[k], 1) << "box " << k << " missed by " << from.x << "," << from.y << "," << from.z << " to "
                                 << to.x << "," << to.y << "," << to.z;
      }
    }
  }

  Vector3 Point(float spread = 60) {
    return {vm::Random::Range(-spread, spread), vm::Random::Range(-1.0f, 6.0f), vm::Random::Range(-spread, spread)};
  }
  float BorderX(int k) const { return grid.originX() + static_cast<float>(k) * grid.cellSize(); }
  float BorderZ(int k) const { return grid.originZ() + static_cast<float>(k) * grid.cellSize(); }

  std::vector<BoxGrid::Bounds> boxes;
  BoxGrid grid;
};

TEST_F(GridTest, OffersEveryBoxASegmentMeets) {
  ASSERT_GT(grid.columns(), 4);
  ASSERT_GT(grid.rows(), 4);
  for (int i = 0; i < 3000; ++i) Check(Point(), Point());
  for (int i = 0; i < 1000; ++i) {
    // Short ones, and ones running far outside the grid.
    const Vector3 a = Point();
    Check(a, a + Vector3(vm::Random::Range(-1.0f, 1.0f), 0, vm::Random::Range(-1.0f, 1.0f)));
    Check(Point(400), Point(400));
  }
  for (int k = 0; k <= grid.columns(); ++k) {
    // Along cell borders, through cell corners, upright on a border, and a hair either side of one.
    const float x = BorderX(k), z = BorderZ(std::min(k, grid.rows()));
    Check({x, 1, -80}, {x, 1, 80});
    Check({-80, 1, z}, {80, 1, z});
    Check({BorderX(0), 0, BorderZ(0)}, {x, 4, z});
    Check({x, -1, z}, {x, 6, z});
    Check({std::nextafter(x, -1e9f), 1, -80}, {std::nextafter(x, 1e9f), 2, 80});
    Check({x, 1, -80}, {x + 1e-6f, 1, 80});
  }
  for (const BoxGrid::Bounds& b : boxes) {
    if (!std::isfinite(b.low.x + b.high.z)) continue;
    // Grazing: along a face, along an edge, through a corner, ending on a face, steep past an edge.
    Check({b.low.x, b.low.y, -80}, {b.low.x, b.low.y, 80});
    Check({-80, b.high.y, b.high.z}, {80, b.high.y, b.high.z});
    Check(b.low - Vector3(3, 0, 3), b.low);
    Check({b.low.x - 5, b.high.y, b.low.z - 5}, {b.high.x + 5, b.high.y, b.high.z + 5});
    Check({b.high.x, 1, b.high.z - 50}, {b.high.x + 1e-4f, 1, b.high.z + 50});
  }
}

TEST_F(GridTest, StopsWhereTheCallerSaysAndOffersNothingWithoutBoxes) {
  int offered = 0;
  EXPECT_TRUE(grid.Offer({-80, 1, 0}, {80, 1, 0}, [&](std::uint32_t) { return ++offered == 2; }));
  EXPECT_EQ(offered, 2);
  BoxGrid empty;
  empty.Build({});
  EXPECT_FALSE(empty.Offer({0, 0, 0}, {1, 1, 1}, [](std::uint32_t) { return true; }));
}

}  // namespace
