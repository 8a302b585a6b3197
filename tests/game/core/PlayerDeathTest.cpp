// The player's death through real hits, on the shipped game manager, player and interface.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Image.h"
#include "game/player/PlayerHealth.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

const std::filesystem::path kShippedLevel =
    std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "test_level_shipped.json";

TEST(PlayerDeath, HitsWearTheBarDownThenTheDeadScreenShowsAtOnceAndThePanelTwoSecondsLater) {
  LevelScene level(kShippedLevel);
  ASSERT_TRUE(level.loaded);
  level.Frames(1);
  vm::test::TraceLines trace;
  PlayerHealth* health = level.Find("Player")->GetComponent<PlayerHealth>();
  vm::Image* bar = level.Find("Canvas/bar")->GetComponent<vm::Image>();
  ASSERT_EQ(health->bar.Get(), bar);
  EXPECT_FALSE(level.Active("Canvas/BloodyScreenPnlUp"));

  const vm::Vector3 ahead = level.Find("Player")->transform().TransformPoint({-0.5f, 0, 1.5f});
  health->InjectDamage(ahead, 60);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
  EXPECT_TRUE(level.Active("Canvas/BloodyScreenPnlUp"));
  EXPECT_TRUE(level.Active("Canvas/BloodyScreenPnlLeft"));
  level.Frames(1);
  EXPECT_FALSE(level.gm().gameover);

  health->InjectDamage(ahead, 60);
  EXPECT_FALSE(level.Active("Canvas/deadScreen")) << "the game over runs as a delayed call";
  level.Frames(1);
  EXPECT_TRUE(level.gm().gameover);
  EXPECT_TRUE(level.Active("Canvas/deadScreen"));
  EXPECT_FALSE(level.Active("Canvas/BloodyScreenPnlUp")) << "the interface is hidden";
  level.Frames(1);
  EXPECT_EQ(level.Find("Player"), nullptr);

  level.Seconds(1.9f);
  EXPECT_FALSE(level.Active("Canvas/GameOverPanel"));
  level.Seconds(0.2f);
  EXPECT_TRUE(level.Active("Canvas/GameOverPanel"));
  auto over = trace.Events("gameOver");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["dead"], true);
}

}  // namespace
}  // namespace vaultmire::test
