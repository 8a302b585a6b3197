// The player's death through real hits, on the shipped game manager, player and interface.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Image.h"
#include "game/core/EventRelay.h"
#include "game/player/PlayerGuns.h"
#include "game/player/PlayerHealth.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

const std::filesystem::path kShippedLevel =
    std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "test_level_shipped.json";

// The first hit of 60 takes the full bar to 0.4 and the label to 40; the second is more than what
// is left, so it kills. The trace starts before both hits, so the single gameOver event checked at
// the end covers the whole sequence.
TEST(PlayerDeath, HitsWearTheBarDownThenTheDeadScreenShowsAtOnceAndThePanelTwoSecondsLater) {
  LevelScene level(kShippedLevel);
  ASSERT_TRUE(level.loaded);
  level.Frames(1);
  vm::test::TraceLines trace;
  PlayerHealth* health = level.Find("Player")->GetComponent<PlayerHealth>();
  vm::Image* bar = level.Find("Canvas/bar")->GetComponent<vm::Image>();
  ASSERT_EQ(health->bar.Get(), bar);
  EXPECT_FALSE(level.Active("Canvas/BloodyScreenPnlUp"));

  // In the player's own space this is half a unit to the left and 1.5 ahead, whichever way the
  // level turns the player. That one position lights both the upper and the left blood panel.
  const vm::Vector3 ahead = level.Find("Player")->transform().TransformPoint({-0.5f, 0, 1.5f});
  health->InjectDamage(ahead, 60);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
  // The bar has already moved inside the hit itself, while the label and the blood panels are read
  // after a frame has run.
  level.Frames(1);
  EXPECT_EQ(level.Label("Canvas/healthN"), "40") << "the number beside the bar";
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

  // Counted from the frame that set gameover: 1 frame, then 114 for 1.9 s, makes 115 or about 1.92
  // s, still short of two seconds. The next 12 frames bring it to 127, about 2.12 s.
  level.Seconds(1.9f);
  EXPECT_FALSE(level.Active("Canvas/GameOverPanel"));
  level.Seconds(0.2f);
  EXPECT_TRUE(level.Active("Canvas/GameOverPanel"));
  auto over = trace.Events("gameOver");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["dead"], true);
}

// The game-over panel says why the level was lost, with the run's figures taken as it ended.
TEST(PlayerDeath, TheGameOverPanelSaysWhyTheLevelWasLostWithTheRunsStats) {
  enum class End { PlayerKilled, Escapes, FriendLost };
  struct Case {
    End end;
    const char* reason;
  };
  for (const Case c : {Case{End::PlayerKilled, "You died"}, Case{End::Escapes, "Too many escaped"},
                       Case{End::FriendLost, "Your friend died"}}) {
    SCOPED_TRACE(c.reason);
    // A new level for each ending, so the time, the kills and the shot counters start again.
    LevelScene level(kShippedLevel);
    ASSERT_TRUE(level.loaded);
    level.script().killEvery = 0;  // the one kill below is the run's only one
    level.Frames(1);
    PlayerGuns* guns = level.Find("Player")->GetComponent<PlayerGuns>();
    // 2 hits out of 8 shots give the 25 % expected below.
    guns->shotsFired = 8;
    guns->shotsHit = 2;
    LevelScene::Kill(EventRelay::KillerCode(EventRelay::kKillerPlayer, false));
    // The clock must read 0:03 on the panel. Were it read when the panel appears, after the 2.2 s
    // wait further down, it would show 0:05.
    level.Seconds(3);
    switch (c.end) {
      case End::PlayerKilled: level.Find("Player")->GetComponent<PlayerHealth>()->InjectDamage({0, 0, 5}, 500); break;
      case End::Escapes:
        level.script().maxEscapes = 1;
        LevelScene::Escape();
        break;
      // Neither the player's death nor the escape limit applies here, so the game over ends with
      // the remaining reason, the friend's.
      case End::FriendLost: level.gm().CallLater("GameOver", 0.0f); break;
    }
    level.Seconds(2.2f);
    ASSERT_TRUE(level.Active("Canvas/GameOverPanel"));
    EXPECT_EQ(level.Label("Canvas/GameOverPanel/Reason"), c.reason);
    EXPECT_EQ(level.Label("Canvas/GameOverPanel/timeN"), "0:03");
    EXPECT_EQ(level.Label("Canvas/GameOverPanel/killsN"), "1");
    EXPECT_EQ(level.Label("Canvas/GameOverPanel/shotsN"), "8");
    EXPECT_EQ(level.Label("Canvas/GameOverPanel/accuracyN"), "25 %");
  }
}

}  // namespace
}  // namespace vaultmire::test
