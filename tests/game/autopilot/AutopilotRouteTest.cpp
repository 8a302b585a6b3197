// The autopilot's route over the nodes of a small field: a wall with two nodes by each end, and a
// closed pen. Plans are walks a person could make leg by leg; a walker that makes no headway has
// the leg barred and the next plan goes the other way round.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/autopilot/AutopilotRoute.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

const std::filesystem::path kRouteField = std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "route_field.json";
constexpr float kFrame = 1.0f / 60.0f;

class AutopilotRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(level.loaded);
    level.Frames(1);
    route.Learn(level.engine.scene());
  }

  // Every leg of the plan from `from` is walkable straight.
  void ExpectWalkable(vm::Vector3 from) const {
    vm::Vector3 at = AutopilotRoute::Waist(from);
    for (vm::Vector3 next : route.legs()) {
      EXPECT_TRUE(AutopilotRoute::Walkable(at, next)) << "(" << at.x << ", " << at.z << ") to (" << next.x << ", " << next.z << ")";
      at = next;
    }
  }

  LevelScene level{kRouteField};
  AutopilotRoute route;
};

TEST_F(AutopilotRouteTest, LearnsTheNodesAndPlansWalksAPersonCouldMake) {
  struct Case {
    const char* name;
    vm::Vector3 from, goal;
    bool found;
    std::size_t legs;       // 0: any number
    bool endsShort;
    float lastX, lastZ;     // where the plan ends
  };
  const Case cases[] = {
      {"open ground: straight to the goal", {0, 1, 0}, {5, 1, -8}, true, 1, false, 5, -8},
      {"a wall between: round one end of it", {0, 1, 0}, {0, 1, 20}, true, 0, false, 0, 20},
      {"a goal in a closed pen: the node nearest to it", {0, 1, 0}, {-20, 1, -20}, true, 1, true, -13, 5},
      {"a start in the closed pen: no way out", {-20, 1, -20}, {0, 1, 20}, false, 0, false, 0, 0},
  };
  EXPECT_EQ(route.nodeCount(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(route.PlanTo(c.from, c.goal, 1, 0), c.found);
    if (!c.found) {
      EXPECT_FALSE(route.planned());
      continue;
    }
    ASSERT_TRUE(route.planned());
    if (c.legs) {
      EXPECT_EQ(route.legs().size(), c.legs);
    }
    EXPECT_EQ(route.endsShort(), c.endsShort);
    EXPECT_NEAR(route.legs().back().x, c.lastX, 0.01f);
    EXPECT_NEAR(route.legs().back().z, c.lastZ, 0.01f);
    ExpectWalkable(c.from);
  }
}

TEST_F(AutopilotRouteTest, AWalkerThatMakesNoHeadwayIsSentRoundTheOtherEnd) {
  const vm::Vector3 from(0, 1, 0), goal(0, 1, 20);
  ASSERT_TRUE(route.PlanTo(from, goal, 1, 0));
  const float side = route.legs().front().x;
  ASSERT_GT(std::abs(side), 10) << "heads for a node by the wall's end first";

  // Standing still, as against an unseen obstacle: stuck once its patience is out, not before.
  float t = 0;
  bool stuck = false;
  for (; t < 2 * AutopilotRoute::kStuckSeconds && !stuck; t += kFrame) {
    const std::optional<vm::Vector3> next = route.Steer(from, t);
    stuck = route.stuck();
    if (!stuck) {
      ASSERT_TRUE(next.has_value());
    }
  }
  ASSERT_TRUE(stuck);
  EXPECT_GE(t, AutopilotRoute::kStuckSeconds);
  EXPECT_FALSE(route.planned());

  ASSERT_TRUE(route.PlanTo(from, goal, 1, t));
  EXPECT_LT(route.legs().front().x * side, 0) << "the other end of the wall";
  ExpectWalkable(from);

  // Once the bar has run out the shorter way is open again.
  ASSERT_TRUE(route.PlanTo(from, goal, 1, t + AutopilotRoute::kBarSeconds + 1));
  EXPECT_GT(route.legs().front().x * side, 0);
}

TEST_F(AutopilotRouteTest, SteersLegByLegAndIsDoneAtTheGoal) {
  const vm::Vector3 goal(0, 1, 20);
  vm::Vector3 at(0, 1, 0);
  ASSERT_TRUE(route.PlanTo(at, goal, 1, 0));
  // A walker that goes exactly where it is steered, 3 m/s.
  float t = 0;
  int frames = 0;
  for (std::optional<vm::Vector3> next; (next = route.Steer(at, t)); t += kFrame) {
    ASSERT_FALSE(route.stuck());
    ASSERT_LT(++frames, 60 * 30) << "never arrives";
    vm::Vector3 step = *next - at;
    step.y = 0;
    const float length = vm::Magnitude(step);
    if (length > 0) at = at + step / length * std::min(length, 3 * kFrame);
  }
  EXPECT_FALSE(route.stuck());
  EXPECT_LT(std::hypot(at.x - goal.x, at.z - goal.z), 1.01f);
  EXPECT_GT(t, 20.0f / 3) << "the way round is longer than the straight line";
}

}  // namespace
}  // namespace vaultmire::test
