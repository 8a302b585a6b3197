// The Forest campaign's first seven levels played end to end in the headless runner: with the
// autopilot each reaches "Level Completed" within 15 minutes of game time and stores its unlock, with
// three seeds; without it the player, who never moves or shoots, never wins, and ends in game over
// (level 1 once its tutorial's start is pressed). No warning or error is logged on the way.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "engine/io/Settings.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/levels/RunScene.h"

namespace {

constexpr float kGameSeconds = 15 * 60;

struct Level {
  const char* scene;
  int number;
};
const Level kLevels[] = {{"Forest_First1_NEW", 1},     {"Forest_First", 2},
                         {"Forest_Firstb_shotgunsolo", 3}, {"Forest_grouphunt", 4},
                         {"Forest_grouphunt_b_snipersolo", 5}, {"Forest_corridordefense", 6},
                         {"Forest_walking1", 7}};

std::string SceneFile(const Level& level) {
  return std::string(VAULTMIRE_CONTENT_DIR) + "/scenes/forest/" + level.scene + ".json";
}

std::vector<vaultmire::ScheduledPress> TutorialStart(const Level& level) {
  if (level.number != 1) return {};
  return {{"Tutorial canvas/Tutorial/Start", 3}};
}

// What the run left in its settings store, read back as the game reads it; -1 for no key.
int StoredUnlock(const vm::io_test::TempFolder& data) {
  vm::Settings::Open(data / "settings.json");
  const int stored = vm::Settings::GetInt("ForestLevelsCompleted", -1);
  vm::Settings::Close();
  return stored;
}

// Forest 7's third stage releases the companion 3 s after the armed soldiers are down; a companion
// still walking to waypoint 4 then would miss the release and be held there for good.
void ExpectWaypointFourBeforeTheThirdStagesRelease(const std::vector<nlohmann::json>& events) {
  double fourthWaypoint = -1, thirdStageBegins = -1;
  for (const nlohmann::json& e : events) {
    if (e["event"] == "waypoint" && e["currentWP"] == 4 && fourthWaypoint < 0) fourthWaypoint = e["t"];
    if (e["event"] == "manageEnemies" && e["stage"] == 3 && e["enemiesNumb"].get<int>() <= 0 && thirdStageBegins < 0)
      thirdStageBegins = e["t"];
  }
  ASSERT_GT(fourthWaypoint, 0);
  ASSERT_GT(thirdStageBegins, 0);
  EXPECT_LT(fourthWaypoint, thirdStageBegins + 3);
}

class ForestCampaignAutopilot : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ForestCampaignAutopilot, CompletesTheLevelAndStoresItsUnlock) {
  const Level& level = kLevels[std::get<0>(GetParam())];
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events = vaultmire::test::RunScene(
      SceneFile(level), data, kGameSeconds, true, static_cast<std::uint64_t>(std::get<1>(GetParam())));
  bool completed = false, gameOver = false;
  for (const nlohmann::json& e : events) {
    if (e["event"] == "levelCompleted") completed = true;
    if (e["event"] == "playerDied" || e["event"] == "friendDied") gameOver = true;
    if (e["event"] == "log" && e["level"] != "info") ADD_FAILURE() << e.dump();
  }
  EXPECT_TRUE(completed) << level.scene;
  EXPECT_FALSE(gameOver) << level.scene;
  EXPECT_EQ(StoredUnlock(data), level.number) << level.scene;
  if (level.number == 7) ExpectWaypointFourBeforeTheThirdStagesRelease(events);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, ForestCampaignAutopilot,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Range(1, 4)));

class ForestCampaignIdle : public ::testing::TestWithParam<int> {};

TEST_P(ForestCampaignIdle, EndsInGameOver) {
  const Level& level = kLevels[GetParam()];
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events =
      vaultmire::test::RunScene(SceneFile(level), data, kGameSeconds, false, 1, false, TutorialStart(level));
  bool completed = false, gameOver = false;
  for (const nlohmann::json& e : events) {
    if (e["event"] == "levelCompleted") completed = true;
    if (e["event"] == "playerDied" || e["event"] == "friendDied") gameOver = true;
  }
  EXPECT_TRUE(gameOver) << level.scene;
  EXPECT_FALSE(completed) << level.scene;
  EXPECT_EQ(StoredUnlock(data), -1) << level.scene;
}

INSTANTIATE_TEST_SUITE_P(Levels, ForestCampaignIdle, ::testing::Range(0, 7));

}  // namespace
