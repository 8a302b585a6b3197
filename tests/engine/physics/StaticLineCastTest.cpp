#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/StaticLineCast.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::LayerMask;
using vm::Layers;
using vm::StaticLineCast;
using vm::Vector3;

// The layer the casts look at; the rest of the world stays on the default one.
constexpr int kWalls = 16;
const LayerMask kScenery = LayerMask::Of(kWalls);

// Compares the boxes' own answer with the physics cast wherever the boxes decide, and counts how
// often they decide, so a test cannot pass by leaving every line to the cast.
struct Tally {
  int lines = 0;
  int decided = 0;

  void Check(StaticLineCast& cast, Vector3 from, Vector3 to) {
    ++lines;
    const bool hit = vm::Physics::LineCast(from, to, cast.mask()).has_value();
    EXPECT_EQ(cast.Blocked(from, to), hit) << "from " << from.x << "," << from.y << "," << from.z << " to " << to.x
                                           << "," << to.y << "," << to.z;
    const StaticLineCast::Answer answer = cast.Decide(from, to);
    if (answer == StaticLineCast::Answer::kUnsure) return;
    ++decided;
    EXPECT_EQ(answer == StaticLineCast::Answer::kBlocked, hit)
        << "decided wrongly from " << from.x << "," << from.y << "," << from.z << " to " << to.x << "," << to.y
        << "," << to.z;
  }
};

class StaticLineCastTest : public vmtest::PhysicsTest {};

// The path search benchmark's arena, built by the same draws: its node-to-node lines and the lines
// of its first queries from the enemy's eyes to the nodes and from the nodes to the target.
TEST_F(StaticLineCastTest, AgreesWithTheCastOnThePathSearchBenchArena) {
  vm::Random::Seed(5);
  Box("ground", {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < 40; ++i) {
    const Vector3 at(vm::Random::Range(-70.0f, 70.0f), 2, vm::Random::Range(-70.0f, 70.0f));
    const bool alongX = vm::Random::Range(0, 2) == 0;
    Box("wall", at,
        {alongX ? vm::Random::Range(6.0f, 20.0f) : 1.0f, 4, alongX ? 1.0f : vm::Random::Range(6.0f, 20.0f)},
        kWalls);
  }
  std::vector<Vector3> nodes;
  for (int i = 0; i < 150; ++i) nodes.emplace_back(vm::Random::Range(-75.0f, 75.0f), 1, vm::Random::Range(-75.0f, 75.0f));
  Step();
  StaticLineCast cast(kScenery);
  Tally tally;
  const float rangeSq = 35.0f * 35.0f;
  for (const Vector3& a : nodes)
    for (const Vector3& b : nodes)
      if (vm::SqrMagnitude(a - b) < rangeSq) tally.Check(cast, a, b);
  for (int q = 0; q < 300; ++q) {
    const Vector3 eye(vm::Random::Range(-75.0f, 75.0f), 1.5f, vm::Random::Range(-75.0f, 75.0f));
    const Vector3 target(vm::Random::Range(-75.0f, 75.0f), 1, vm::Random::Range(-75.0f, 75.0f));
    for (const Vector3& node : nodes) {
      if (vm::SqrMagnitude(node - eye) < rangeSq) tally.Check(cast, node, eye);
      tally.Check(cast, node, target);
    }
  }
  EXPECT_GT(tally.decided, tally.lines * 95 / 100);
}

// Scaled and offset boxes, every third one turned, and balls, with lines in every direction
// including up and down through them. Turned boxes and balls are only bounds that leave a line to
// the cast.
TEST_F(StaticLineCastTest, AgreesWithTheCastAmongScaledTurnedAndRoundShapes) {
  vm::Random::Seed(3);
  auto place = [] {
    return Vector3(vm::Random::Range(-20.0f, 20.0f), vm::Random::Range(0.0f, 4.0f), vm::Random::Range(-20.0f, 20.0f));
  };
  for (int i = 0; i < 30; ++i) {
    vm::BoxCollider& box =
        Box("box", place(), {vm::Random::Range(0.5f, 6.0f), vm::Random::Range(0.5f, 4.0f), vm::Random::Range(0.5f, 6.0f)},
            kWalls);
    box.center = {vm::Random::Range(-1.0f, 1.0f), 0, vm::Random::Range(-1.0f, 1.0f)};
    box.transform().SetLocalScale({vm::Random::Range(0.5f, 2.0f), 1, vm::Random::Range(0.5f, 2.0f)});
    if (i % 3 == 0)
      box.transform().SetRotation(vm::Euler(vm::Random::Range(-30.0f, 30.0f), vm::Random::Range(0.0f, 360.0f),
                                            vm::Random::Range(-30.0f, 30.0f)));
  }
  for (int i = 0; i < 3; ++i) Object("ball", place(), kWalls).AddComponent<vm::SphereCollider>()->radius = 1.5f;
  Step();
  StaticLineCast cast(kScenery);
  Tally tally;
  auto point = [] {
    return Vector3(vm::Random::Range(-25.0f, 25.0f), vm::Random::Range(-2.0f, 6.0f), vm::Random::Range(-25.0f, 25.0f));
  };
  for (int i = 0; i < 20000; ++i) tally.Check(cast, point(), point());
  EXPECT_GT(tally.decided, tally.lines / 2);
}

// Hills of a height field with a level middle, and boxes standing on it: lines low across the level
// ground, over the hills and into them. Those above every point they pass over are decided clear.
TEST_F(StaticLineCastTest, AgreesWithTheCastOverAHeightField) {
  vm::Random::Seed(11);
  auto& ground = *Object("hills", {-40, 0.5f, -40}, kWalls).AddComponent<vm::HeightFieldCollider>();
  ground.columns = ground.rows = 41;
  ground.cellSize = 2;
  for (int r = 0; r < 41; ++r)
    for (int c = 0; c < 41; ++c) {
      const float x = static_cast<float>(c - 20), z = static_cast<float>(r - 20);
      const float away = std::max(std::sqrt(x * x + z * z) - 8.0f, 0.0f);
      ground.heights.push_back(away * 0.3f * (1.2f + std::sin(x * 0.4f) * std::cos(z * 0.3f)));
    }
  for (int i = 0; i < 10; ++i)
    Box("stone", {vm::Random::Range(-30.0f, 30.0f), 1.5f, vm::Random::Range(-30.0f, 30.0f)}, {1, 2, 1}, kWalls);
  Step();
  StaticLineCast cast(kScenery);
  Tally tally;
  auto point = [](float high) {
    return Vector3(vm::Random::Range(-38.0f, 38.0f), vm::Random::Range(0.0f, high), vm::Random::Range(-38.0f, 38.0f));
  };
  for (int i = 0; i < 4000; ++i) tally.Check(cast, point(14), point(14));
  int levelDecided = 0;
  for (int i = 0; i < 500; ++i) {
    const Vector3 a(vm::Random::Range(-7.0f, 7.0f), 1.5f, vm::Random::Range(-7.0f, 7.0f));
    const Vector3 b(vm::Random::Range(-7.0f, 7.0f), 1.0f, vm::Random::Range(-7.0f, 7.0f));
    tally.Check(cast, a, b);
    levelDecided += cast.Decide(a, b) != StaticLineCast::Answer::kUnsure;
  }
  EXPECT_GT(levelDecided, 400) << "low lines over the level middle need no cast";
  EXPECT_GT(tally.decided, tally.lines / 3);
}

// Lines passing a box's face, edge and corner at distances either side of it, lines ending short of
// a face, on it or inside, and lines over a wide floor: the boxes decide the clear-cut ones and leave
// the grazing ones.
TEST_F(StaticLineCastTest, GrazingLinesAreLeftToTheCastAndClearCutOnesAgree) {
  Box("box", {0, 1, 0}, {2, 2, 2}, kWalls);
  Box("floor", {-40, -0.5f, 40}, {60, 1, 60}, kWalls);
  Step();
  StaticLineCast cast(kScenery);
  Tally tally;
  const std::vector<float> offsets{-0.5f, -0.06f, -0.04f, -0.011f, -0.009f, -0.001f, 0.0f,
                                   0.001f, 0.009f,  0.011f, 0.04f,  0.06f,   0.5f};
  for (float d : offsets) {
    SCOPED_TRACE(d);
    tally.Check(cast, {-5, 1, 1 + d}, {5, 1, 1 + d});              // beside a face
    tally.Check(cast, {-5, 2 + d, 1 + d}, {5, 2 + d, 1 + d});      // along an edge
    tally.Check(cast, {-3, -1, -3 + d}, {3 + d, 3 + d, 3});        // past a corner
    tally.Check(cast, {-5, 1, 0.3f}, {-1 - d, 1, 0.3f});           // ending at the face
    tally.Check(cast, {-1 - d, 1, 0.3f}, {-5, 1, 0.3f});           // starting at the face
    tally.Check(cast, {-5, 0.5f, 0}, {-1 - d, 1.5f, 0.8f});        // ending at it slantwise
  }
  for (float h : {0.5f, 0.06f, 0.03f, 0.0f}) {
    SCOPED_TRACE(h);
    tally.Check(cast, {-60, h, 20}, {-20, h, 50});                 // over a wide floor
    tally.Check(cast, {-60, 1.5f, 20}, {-20, h, 50});              // down to it
  }
  tally.Check(cast, {-5, 1, 0}, {0, 1, 0});     // into the middle
  tally.Check(cast, {-5, 1, 0}, {-5, 1, 0});    // no length
  const int before = tally.decided;
  tally.Check(cast, {-5, 1, 0.5f}, {5, 1, 0.5f});
  tally.Check(cast, {-5, 1, 1.5f}, {5, 1, 1.5f});
  tally.Check(cast, {-60, 1.5f, 20}, {-20, 1, 50});
  tally.Check(cast, {0, 1, 0}, {5, 1, 0});      // from inside
  tally.Check(cast, {0.5f, 1.5f, 0}, {0.2f, 1.2f, 0.1f});  // from inside, ending inside
  EXPECT_EQ(tally.decided, before + 5) << "plainly through, plainly past and plainly from inside are the boxes' to decide";
  EXPECT_EQ(cast.Decide({0, 1, 0}, {5, 1, 0}), StaticLineCast::Answer::kBlocked) << "a line is stopped by a box it starts in";
}

// The grid's answer is the pass over every box's, line for line: among world-aligned boxes from
// centimetres to tens of metres across, turned boxes and balls, with random lines, lines grazing the
// boxes' faces and edges, lines from their corners, and lines along the world's axes in every
// direction (as cell borders run).
TEST_F(StaticLineCastTest, TheGridAnswersAsThePassOverEveryBox) {
  vm::Random::Seed(23);
  struct Placed {
    Vector3 centre, size;
  };
  std::vector<Placed> aligned;
  for (int i = 0; i < 80; ++i) {
    const Vector3 at(vm::Random::Range(-40.0f, 40.0f), vm::Random::Range(0.0f, 4.0f), vm::Random::Range(-40.0f, 40.0f));
    const float longest = i % 8 == 0 ? 50.0f : i % 3 == 0 ? 0.3f : 6.0f;
    const Vector3 size(vm::Random::Range(0.1f, longest), vm::Random::Range(0.2f, 4.0f), vm::Random::Range(0.1f, longest));
    vm::BoxCollider& box = Box("box", at, size, kWalls);
    if (i % 5 == 0) {
      box.transform().SetRotation(vm::Euler(0, vm::Random::Range(5.0f, 85.0f), 0));
      continue;
    }
    aligned.push_back({at, size});
  }
  for (int i = 0; i < 4; ++i)
    Object("ball", {vm::Random::Range(-30.0f, 30.0f), 1, vm::Random::Range(-30.0f, 30.0f)}, kWalls)
        .AddComponent<vm::SphereCollider>()
        ->radius = 1;
  Step();
  StaticLineCast cast(kScenery);
  int lines = 0, decided = 0;
  auto check = [&](Vector3 from, Vector3 to) {
    ++lines;
    const StaticLineCast::Answer grid = cast.Decide(from, to);
    decided += grid != StaticLineCast::Answer::kUnsure;
    EXPECT_EQ(grid, cast.DecideAgainstEveryBox(from, to))
        << "from " << from.x << "," << from.y << "," << from.z << " to " << to.x << "," << to.y << "," << to.z;
  };
  auto point = [](float spread) {
    return Vector3(vm::Random::Range(-spread, spread), vm::Random::Range(-1.0f, 6.0f), vm::Random::Range(-spread, spread));
  };
  for (int i = 0; i < 20000; ++i) check(point(50), point(50));
  for (int i = 0; i < 2000; ++i) {
    const Vector3 a = point(50);
    check(a, a + Vector3(vm::Random::Range(-2.0f, 2.0f), vm::Random::Range(-1.0f, 1.0f), vm::Random::Range(-2.0f, 2.0f)));
    check(a, {a.x, a.y, a.z + 90});
    check(a, {a.x + 90, a.y, a.z});
    check(a, {a.x, a.y + 7, a.z});
  }
  const float margin = StaticLineCast::kMargin;
  for (const Placed& b : aligned) {
    const Vector3 low = b.centre - b.size * 0.5f, high = b.centre + b.size * 0.5f;
    for (float d : {-2 * margin, -margin, -1e-4f, 0.0f, 1e-4f, margin, 2 * margin}) {
      check({low.x - d, b.centre.y, -60}, {low.x - d, b.centre.y, 60});              // beside a face
      check({-60, high.y + d, high.z + d}, {60, high.y + d, high.z + d});            // along an edge
      check(low - Vector3(3, 3, 3), low - Vector3(d, d, d));                         // ending at a corner
      check(high + Vector3(d, d, d), high + Vector3(4, 1, -3));                      // starting at one
      check({high.x + d, b.centre.y, low.z - 30}, {high.x + d + 0.01f, b.centre.y, high.z + 30});  // steep past an edge
    }
  }
  EXPECT_GT(decided, lines / 2) << "the boxes decide most lines, so the answers compared are theirs";
}

// The same object follows the world: walls added, moved, put on another layer or switched off, other
// shapes on the mask, and another engine's world.
TEST_F(StaticLineCastTest, FollowsTheWorldAsItChanges) {
  StaticLineCast cast(kScenery);
  const Vector3 from(-5, 1, 0), to(5, 1, 0);
  EXPECT_FALSE(cast.Blocked(from, to));
  EXPECT_EQ(cast.Decide(from, to), StaticLineCast::Answer::kClear) << "an empty mask";
  vm::BoxCollider& wall = Box("wall", {0, 1, 0}, {1, 2, 4}, kWalls);
  EXPECT_TRUE(cast.Blocked(from, to)) << "added since the last step";
  wall.transform().SetPosition({0, 1, 10});
  world.SyncTransforms();
  EXPECT_FALSE(cast.Blocked(from, to)) << "put elsewhere before its first step";
  wall.transform().SetPosition({0, 1, 0});
  Step();
  EXPECT_EQ(cast.Decide(from, to), StaticLineCast::Answer::kBlocked) << "still static";
  wall.object().SetActive(false);
  Step();
  EXPECT_FALSE(cast.Blocked(from, to)) << "switched off";
  wall.object().SetActive(true);
  Step();
  EXPECT_EQ(cast.Decide(from, to), StaticLineCast::Answer::kBlocked) << "switched on again";
  wall.object().SetLayer(Layers::kDefault);
  Step();
  EXPECT_FALSE(cast.Blocked(from, to)) << "off the mask";
  wall.object().SetLayer(kWalls);
  Step();
  EXPECT_EQ(cast.Decide(from, to), StaticLineCast::Answer::kBlocked) << "back on the mask";
  wall.size = {1, 2, 0.5f};
  Step();
  EXPECT_EQ(cast.Decide({-5, 1, 1}, {5, 1, 1}), StaticLineCast::Answer::kClear) << "narrowed";
  // A static collider that moves after a step turns kinematic: the boxes can no longer clear a line.
  wall.transform().SetPosition({0, 1, 10});
  Step();
  EXPECT_FALSE(cast.Blocked(from, to)) << "moved away";
  wall.transform().SetPosition({0, 1, 0});
  Step();
  EXPECT_TRUE(cast.Blocked(from, to)) << "moved back";
  wall.object().SetActive(false);
  Step();
  vm::SceneObject& ball = Object("ball", {0, 1, 0}, kWalls);
  ball.AddComponent<vm::SphereCollider>()->radius = 1;
  Step();
  EXPECT_TRUE(cast.Blocked(from, to)) << "a ball on the mask";
  EXPECT_FALSE(cast.Blocked({-5, 1.9f, 0.9f}, {5, 1.9f, 0.9f})) << "past the ball";
  EXPECT_EQ(cast.Decide({-5, 1.9f, 0.9f}, {5, 1.9f, 0.9f}), StaticLineCast::Answer::kUnsure) << "within its bounds";
  EXPECT_EQ(cast.Decide({-5, 1, 5}, {5, 1, 5}), StaticLineCast::Answer::kClear) << "clear of its bounds";
  Ball("body", {0, 1, 20}, kWalls);
  Step();
  EXPECT_TRUE(cast.Blocked({-5, 1, 20}, {5, 1, 20})) << "a body on the mask";
  EXPECT_EQ(cast.Decide({-5, 1, 5}, {5, 1, 5}), StaticLineCast::Answer::kUnsure) << "it could be anywhere by now";
  {
    vm::Engine other;
    EXPECT_FALSE(cast.Blocked(from, to)) << "another engine's empty world";
  }
}

}  // namespace
