// The shipped practice arena: its script sends a wave, and the next, larger one once the first is
// down (here the test marksman does the shooting); the scope's crosshairs are hidden at the start.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/levels/PracticeLevel.h"
#include "tests/game/core/LevelScene.h"
#include "tests/kit/TestMarksman.h"

namespace vaultmire::test {
namespace {

TEST(PracticeLevel, WaveFollowsWaveEachOneLarger) {
  LevelScene level(std::filesystem::path(VAULTMIRE_CONTENT_DIR) / "scenes" / "practice.json");
  ASSERT_TRUE(level.loaded);
  level.engine.scene().CreateObject("Marksman").AddComponent<TestMarksman>()->every = 0.4f;
  auto* script = level.Find("Game Manager")->GetComponent<vaultmire::PracticeLevel>();
  ASSERT_NE(script, nullptr);
  level.Seconds(3);
  EXPECT_EQ(script->round, 1);
  EXPECT_EQ(script->enemiesThisWave, 3);
  EXPECT_FALSE(level.Active("Canvas/ScopeView")) << "no scope at the start";
  for (int i = 0; i < 60 && script->round < 2; ++i) level.Seconds(1);
  EXPECT_EQ(script->round, 2);
  EXPECT_EQ(script->enemiesThisWave, 4);
  EXPECT_EQ(level.Label("Canvas/Wave"), "Wave 2");
}

}  // namespace
}  // namespace vaultmire::test
