// With no enemy in sight the autopilot walks the movement stick after the level's friend and stops
// within its following distance.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/autopilot/Autopilot.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

TEST(AutopilotFollow, WalksTheStickAfterTheLevelsFriendAndStopsNearIt) {
  LevelScene level(std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "follow_field.json");
  ASSERT_TRUE(level.loaded);
  level.engine.scene().CreateObject("Autopilot").AddComponent<Autopilot>();
  auto distance = [&] {
    vm::Vector3 d = level.Find("Friend")->transform().position() - level.Find("Player")->transform().position();
    d.y = 0;
    return vm::Magnitude(d);
  };
  const float start = distance();
  level.Seconds(15);
  EXPECT_GT(start, 20);
  EXPECT_LT(distance(), 7.5f);
  EXPECT_GT(distance(), 4.0f) << "stops at its distance rather than walking into the friend";
}

}  // namespace
}  // namespace vaultmire::test
