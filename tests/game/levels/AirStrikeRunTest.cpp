// The practice level played by the autopilot with the air strike granted at the start: once enemies
// stand in front, it taps the button; the bomber makes its run, and its bombs kill enemies, each
// kill the player's (killer code 10).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/game/levels/RunScene.h"

namespace {

TEST(AirStrikeRun, TheAutopilotCallsInTheEarnedAirStrikeAndItsBombsKill) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events = vaultmire::test::RunScene("practice", data, 30, true, true);
  std::vector<std::string> phases;
  std::vector<double> blasts;
  int bombKills = 0;
  for (const nlohmann::json& e : events) {
    if (e["event"] == "bomber") phases.push_back(e["phase"]);
    if (e["event"] == "bomb") blasts.push_back(e["t"]);
    if (e["event"] == "relay" && e["name"] == "EnemyRemoved" && e["currEvent"] == 1)
      for (double t : blasts)
        if (e["t"].get<double>() - t < 0.001 && e["killer"] == 10) ++bombKills;
  }
  std::erase(phases, "targetLost");  // when the autopilot's own shots kill the target first
  const std::vector<std::string> expected{"rewarded", "called", "approach", "straight", "release",
                                          "release",  "release", "leaving", "gone"};
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(blasts.size(), 3u);
  EXPECT_GE(bombKills, 1);
}

}  // namespace
