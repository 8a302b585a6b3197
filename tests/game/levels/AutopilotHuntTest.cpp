// The autopilot hunting in the hunt field: five enemies that never come for the player wander 40 to
// 60 m off, behind two walls, out of sight and out of earshot of the start. It takes the sniper
// rifle lying by the start, walks round the walls along the nodes and kills every one of them,
// the far ones through the scope, well within five minutes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/io/TempFolder.h"
#include "tests/game/levels/RunScene.h"

namespace {

constexpr double kLimit = 300;  // seconds of game time to kill them all in
constexpr double kNearWallZ = 12;
constexpr int kSniperPickup = 4;

TEST(AutopilotHunt, WalksRoundTheWallsAlongTheNodesAndKillsEveryEnemyThatNeverComes) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events =
      vaultmire::test::RunScene(VAULTMIRE_TEST_DATA "/game/hunt_field.json", data, static_cast<float>(kLimit), true);

  int started = 0, killed = 0, scopedFar = 0;
  double lastKill = 0, farthestReached = -1e9;
  bool tookSniper = false, died = false;
  for (const nlohmann::json& e : events) {
    const std::string event = e["event"];
    if (event == "enemyStarted") ++started;
    if (event == "relay" && e["name"] == "EnemyRemoved" && e["currEvent"] == 1) {
      ++killed;
      lastKill = e["t"];
    }
    if (event == "autopilotKill" && e["scoped"] && e["distance"].get<double>() > 28) ++scopedFar;
    if (event == "autopilotState") farthestReached = std::max(farthestReached, e["z"].get<double>());
    if (event == "pickupTaken" && e["kind"] == kSniperPickup) tookSniper = true;
    if (event == "playerDied") died = true;
    if (event == "log" && e["level"] != "info") ADD_FAILURE() << e.dump();
  }
  ASSERT_EQ(started, 5);
  EXPECT_EQ(killed, started) << "every enemy killed";
  EXPECT_LE(lastKill, kLimit);
  EXPECT_GT(farthestReached, kNearWallZ) << "it went round the near wall";
  EXPECT_TRUE(tookSniper) << "walked onto the sniper rifle in view";
  EXPECT_GT(scopedFar, 0) << "a far enemy shot through the scope";
  EXPECT_FALSE(died);
}

}  // namespace
