// The shipped armed range played by the autopilot in the real runner for two minutes: armed enemies
// shoot the player, rockets are launched and blast at the player (10 a hit), an enemy escapes to the end (removed as an escape, killer
// code 0), and one reaches cover that an animation event sent it to look for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

using nlohmann::json;

std::vector<json> ReadTrace(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

TEST(ArmedRange, ArmedEnemiesShootTheAutopilotEscapeAndHideWhereAnAnimationEventSentThem) {
  vm::io_test::TempFolder data;
  const std::filesystem::path trace = data.path() / "trace.jsonl";
  const apptest::RunResult run = apptest::Launch(
      VAULTMIRE_APP, "--headless --autopilot --seed 2 --seconds 120 --scene armed_range --data-dir " +
                         (data.path() / "data").string() + " --trace " + trace.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<json> lines = ReadTrace(trace);

  int playerShot = 0, rockets = 0, rocketsAtPlayer = 0, rocketHits = 0, escapesStarted = 0, escapesDone = 0, hidesByEvent = 0, inCoverByEvent = 0;
  std::vector<std::string> sentToCover;  // enemies whose cover search an animation event called
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const json& l = lines[i];
    const std::string event = l["event"];
    if (event == "enemyShot" && l["hit"] == "Player") {
      ++playerShot;
      EXPECT_TRUE(l["damage"] == 1 || l["damage"] == 3) << l;
    }
    rockets += event == "rocketLaunched";
    rocketsAtPlayer += event == "rocketGone" && l["hit"] == "Player";
    rocketHits += event == "playerHit" && l["damage"] == 10;
    escapesStarted += event == "enemyEscape";
    if (event == "relay" && l["name"] == "EnemyRemoved" && l["currEvent"] == 0) {
      ++escapesDone;
      EXPECT_EQ(l["killer"], 0);
    }
    if (event == "enemyHide") {
      // The claim is made inside the event's call: the call is traced just before, in the same frame.
      for (std::size_t j = i; j-- > 0 && lines[j]["frame"] == l["frame"];)
        if (lines[j]["event"] == "animationEvent" && lines[j]["call"] == "LookForHide" && lines[j]["object"] == l["enemy"]) {
          ++hidesByEvent;
          sentToCover.push_back(l["enemy"]);
          break;
        }
    }
    if (event == "enemyInCover" && std::find(sentToCover.begin(), sentToCover.end(), l["enemy"]) != sentToCover.end())
      ++inCoverByEvent;
  }
  EXPECT_GT(playerShot, 0);
  EXPECT_GT(rockets, 0);
  EXPECT_GT(rocketsAtPlayer, 0);
  EXPECT_GE(rocketHits, rocketsAtPlayer) << "each blast at the player takes 10 from it";
  EXPECT_GT(escapesStarted, 0);
  EXPECT_GT(escapesDone, 0);
  EXPECT_GT(hidesByEvent, 0);
  EXPECT_GT(inCoverByEvent, 0);
}

}  // namespace
