// The escort scene played headless: the lead companion walks its eight waypoints, the companions'
// kills carry their killer codes, and the run ends either with the level completed or, a friend
// fallen, with the game over 4 s after the death.

#include <gtest/gtest.h>

#include <set>

#include "tests/game/levels/RunScene.h"

namespace vaultmire::test {
namespace {

struct EscortRun {
  std::vector<int> waypoints;     // currentWP at each report
  std::set<int> killers;          // the codes of the kills
  double friendDiedAt = -1, gameOverAt = -1, completedAt = -1;
  bool followed = false;          // the autopilot kept near the lead
};

EscortRun Play(bool autopilot, std::uint64_t seed) {
  vm::io_test::TempFolder data;
  EscortRun run;
  for (const auto& e : RunScene("escort", data, 240, autopilot, seed)) {
    const double t = e["t"].get<double>();
    if (e["event"] == "waypoint") run.waypoints.push_back(e["currentWP"].get<int>());
    if (e["event"] == "relay" && e["name"] == "EnemyRemoved" && e["currEvent"] == 1) run.killers.insert(e["killer"].get<int>());
    if (e["event"] == "friendDied" && run.friendDiedAt < 0) run.friendDiedAt = t;
    if (e["event"] == "gameOver" && run.gameOverAt < 0) run.gameOverAt = t;
    if (e["event"] == "levelCompleted") run.completedAt = t;
    if (e["event"] == "autopilotState" && e["state"] == "Follow") run.followed = true;
  }
  return run;
}

void ExpectAnEnding(const EscortRun& run) {
  if (run.friendDiedAt >= 0) {
    EXPECT_NEAR(run.gameOverAt - run.friendDiedAt, 4, 0.05) << "the game is over 4 s after a friend's death";
    EXPECT_LT(run.completedAt, 0);
  } else {
    EXPECT_GT(run.completedAt, 0) << "no friend fell, so the escort ends";
    EXPECT_LT(run.gameOverAt, 0);
  }
}

TEST(EscortRun, WithTheAutopilotIdleTheLeadWalksItsRouteAndTheCompanionsKill) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const EscortRun run = Play(false, seed);
    ASSERT_GE(run.waypoints.size(), 3u) << "it walks to the first hold at least";
    for (std::size_t k = 0; k < run.waypoints.size(); ++k) EXPECT_EQ(run.waypoints[k], static_cast<int>(k) + 1);
    ASSERT_FALSE(run.killers.empty());
    for (int code : run.killers) EXPECT_TRUE(code == 20 || code == 21 || code == 30 || code == 31) << code;
    ExpectAnEnding(run);
  }
}

TEST(EscortRun, TheAutopilotFollowsTheLeadAndTheEscortEnds) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const EscortRun run = Play(true, seed);
    EXPECT_TRUE(run.followed);
    EXPECT_EQ(run.waypoints.size(), 8u);
    EXPECT_GT(run.completedAt, 0);
    EXPECT_LT(run.friendDiedAt, 0);
  }
}

}  // namespace
}  // namespace vaultmire::test

namespace vaultmire::test {
namespace {

// Every spawned enemy takes a red dot, each friend a blue one half a second in, each gun lying in
// the level a gun dot from the start.
TEST(EscortRun, TheRadarHearsOfEveryEnemyFriendAndGunLyingInTheLevel) {
  vm::io_test::TempFolder data;
  int spawned = 0;
  std::vector<std::string> red, blue, gun;
  for (const auto& e : RunScene("escort", data, 8)) {
    if (e["event"] == "spawn") ++spawned;
    if (e["event"] != "radarDot" || e["added"] != true) continue;
    const std::string target = e["target"];
    if (e["kind"] == "reddot") red.push_back(target);
    if (e["kind"] == "bluedot") {
      blue.push_back(target);
      EXPECT_NEAR(e["t"].get<double>(), 0.5, 0.05);
    }
    if (e["kind"] == "gundot") gun.push_back(target);
  }
  EXPECT_GT(spawned, 0);
  EXPECT_EQ(static_cast<int>(red.size()), spawned);
  EXPECT_EQ(blue, (std::vector<std::string>{"Lead", "Follower"}));
  EXPECT_EQ(gun, (std::vector<std::string>{"Shotgun pickup", "Sniper pickup"}));
}

}  // namespace
}  // namespace vaultmire::test
