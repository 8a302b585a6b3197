// A shipped walker from the pool, started as the spawner starts one, goes for the shipped friend
// rather than the player behind it, strikes it down, and the game ends 4 s after "Friend died".

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/game/levels/RunScene.h"

namespace {

TEST(FriendArenaRun, AWalkerStrikesTheFriendDownAndTheGameEndsFourSecondsAfterFriendDied) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events =
      vaultmire::test::RunScene(VAULTMIRE_TEST_DATA "/game/friend_arena.json", data, 45);

  std::vector<float> healths;
  int landedOnFriend = 0, deaths = 0;
  double died = -1, banner = -1, over = -1, panel = -1;
  for (const nlohmann::json& e : events) {
    const std::string event = e["event"];
    if (event == "enemyStrike" && e["target"] == "Friend" && e["landed"]) ++landedOnFriend;
    if (event == "friendHit") {
      EXPECT_EQ(e["damage"], 7);
      healths.push_back(e["health"]);
    }
    if (event == "friendDied" && deaths++ == 0) died = e["t"];
    if (event == "banner" && e["text"] == "Friend died") banner = e["t"];
    if (event == "gameOver" && over < 0) {
      over = e["t"];
      EXPECT_FALSE(e["dead"].get<bool>()) << "the player still lived";
    }
    if (event == "gameOverPanel") panel = e["t"];
    if (event == "log" && e["level"] != "info") ADD_FAILURE() << e.dump();
  }
  ASSERT_EQ(healths.size(), 15u) << "100 health takes fifteen strikes of 7";
  EXPECT_FLOAT_EQ(healths[13], 2);
  EXPECT_FLOAT_EQ(healths[14], -5);
  EXPECT_EQ(landedOnFriend, 15);
  EXPECT_EQ(deaths, 1);
  ASSERT_GE(died, 0);
  EXPECT_DOUBLE_EQ(banner, died);
  ASSERT_GE(over, 0) << "no game over";
  EXPECT_NEAR(over - died, 4.0, 0.05);
  EXPECT_GE(panel, over);
}

}  // namespace
