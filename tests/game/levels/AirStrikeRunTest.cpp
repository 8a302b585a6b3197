// The practice level played by the autopilot with the air strike granted at the start: once a few
// enemies stand in front, it taps the button; the bomber makes its run and its bombs kill enemies,
// each kill the player's (killer code 10). A run whose target the autopilot shoots first drops its
// bombs on another target or where the target was, and not every run's bombs find someone: over a
// few seeds some do.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/game/levels/RunScene.h"

namespace {

TEST(AirStrikeRun, TheAutopilotCallsInTheEarnedAirStrikeAndItsBombsKill) {
  const std::vector<std::string> expected{"rewarded", "called", "approach", "straight", "release",
                                          "release",  "release", "leaving", "gone"};
  int bombKills = 0;
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    vm::io_test::TempFolder data;
    const std::vector<nlohmann::json> events = vaultmire::test::RunScene("practice", data, 60, true, seed, true);
    std::vector<std::string> phases;
    std::vector<double> blasts;
    std::vector<const nlohmann::json*> deaths;
    for (const nlohmann::json& e : events) {
      if (e["event"] == "bomber") phases.push_back(e["phase"]);
      if (e["event"] == "relay" && e["name"] == "EnemyRemoved" && e["currEvent"] == 1) deaths.push_back(&e);
      if (e["event"] != "bomb") continue;
      blasts.push_back(e["t"]);
      // The blast's deaths are reported while it goes off, just before the bomb's own line.
      const int kills = e["kills"];
      bombKills += kills;
      ASSERT_GE(deaths.size(), static_cast<std::size_t>(kills));
      for (auto it = deaths.end() - kills; it != deaths.end(); ++it) {
        EXPECT_EQ((**it)["frame"], e["frame"]);
        EXPECT_EQ((**it)["killer"], 10) << "a bomb's kill is the player's body kill";
      }
    }
    // When the autopilot's own shots kill the target first: another is taken, or its spot kept.
    std::erase(phases, "retarget");
    std::erase(phases, "targetLost");
    EXPECT_EQ(phases, expected);
    // A bomb released past the field's edge falls on nothing and goes off nowhere.
    EXPECT_GE(blasts.size(), 2u);
    EXPECT_LE(blasts.size(), 3u);
  }
  EXPECT_GE(bombKills, 2);
}

}  // namespace
