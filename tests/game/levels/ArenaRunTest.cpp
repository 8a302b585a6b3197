// The test arena played by the headless runner: three hunting enemies from the shipped pool come
// round the wall in front of the player along the nodes, strike until the player dies, and the
// game-over panel follows 2 s after the dead screen. The trace tells the story.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/game/levels/RunScene.h"

namespace {

TEST(ArenaRun, EnemiesGoRoundTheWallStrikeThePlayerDownAndTheGameOverPanelFollows) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events = vaultmire::test::RunScene(VAULTMIRE_TEST_DATA "/game/arena.json", data, 60);

  int started = 0, warnings = 0, landed = 0, hits = 0;
  std::set<std::string> routeNodes;
  double died = -1, over = -1, panel = -1;
  for (const nlohmann::json& e : events) {
    const std::string event = e["event"];
    if (event == "enemyStarted") ++started;
    if (event == "enemyPath" && e["nodes"] != "none") {
      const std::string nodes = e["nodes"];
      for (std::size_t from = 0, to; from <= nodes.size(); from = to + 3) {
        to = std::min(nodes.find(" > ", from), nodes.size());
        routeNodes.insert(nodes.substr(from, to - from));
      }
    }
    if (event == "enemyStrike" && e["target"] == "Player" && e["landed"]) ++landed;
    if (event == "playerHit") ++hits;
    if (event == "playerDied" && died < 0) died = e["t"];
    if (event == "gameOver" && over < 0) {
      over = e["t"];
      EXPECT_TRUE(e["dead"].get<bool>());
    }
    if (event == "gameOverPanel") panel = e["t"];
    if (event == "log" && e["level"] != "info") {
      ++warnings;
      ADD_FAILURE() << e.dump();
    }
  }
  EXPECT_EQ(started, 3);
  // The nodes by the wall's ends: a route round it, west or east.
  EXPECT_TRUE(routeNodes.count("NW far") || routeNodes.count("NE far")) << "no route round the wall";
  EXPECT_GE(landed, 10);
  EXPECT_EQ(hits, 10) << "ten strikes of 10 empty 100 health; later ones change nothing";
  ASSERT_GE(died, 0) << "the player never died";
  ASSERT_GE(over, died);
  ASSERT_GE(panel, 0) << "no game-over panel";
  EXPECT_NEAR(panel - over, 2.0, 0.05);
  EXPECT_EQ(warnings, 0);
}

}  // namespace
