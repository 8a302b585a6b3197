// The autopilot playing the wave arena through the on-screen controls alone: it turns to the
// enemies it can see, shoots them with each gun in turn (the arena asks it to change guns after
// every kill), and the trace's shots, hits and kills agree with the level's stats panel.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/io/TempFolder.h"
#include "tests/game/levels/RunScene.h"

namespace {

TEST(AutopilotRun, KillsWithEveryGunAndTheStatsPanelAgreesWithTheTrace) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events =
      vaultmire::test::RunScene(VAULTMIRE_TEST_DATA "/game/autopilot_arena.json", data, 90, true);
  const auto completed = std::find_if(events.begin(), events.end(), [](const nlohmann::json& e) {
    return e["event"] == "levelCompleted";
  });
  ASSERT_NE(completed, events.end()) << "the autopilot cleared the arena";
  const double end = (*completed)["t"];

  std::set<int> gunsThatKilled;
  int kills = 0, shots = 0, hits = 0;
  for (const nlohmann::json& e : events) {
    if (e["t"].get<double>() > end) break;
    if (e["event"] == "autopilotKill") gunsThatKilled.insert(e["gun"].get<int>());
    if (e["event"] == "relay" && e["name"] == "EnemyRemoved" && e["currEvent"] == 1) ++kills;
    if (e["event"] == "shot") ++shots;
    if (e["event"] == "shotHit") ++hits;
    if (e["event"] == "log" && e["level"] != "info") ADD_FAILURE() << e.dump();
  }
  EXPECT_EQ(gunsThatKilled, (std::set<int>{2, 3, 4, 6})) << "shotgun, sniper rifle, pistol and assault rifle";
  EXPECT_EQ((*completed)["kills"], kills);
  EXPECT_EQ((*completed)["shots"], shots);
  ASSERT_GT(shots, 0);
  EXPECT_EQ((*completed)["accuracy"], static_cast<int>(static_cast<float>(hits) / static_cast<float>(shots) * 100.0f));
}

}  // namespace
