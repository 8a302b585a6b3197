// The test arena played by the headless runner: three hunting enemies from the shipped pool come
// round the wall in front of the player along the nodes, strike until the player dies, and the
// game-over panel follows 2 s after the dead screen. The trace tells the story.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "tests/engine/io/TempFolder.h"

namespace {

std::vector<nlohmann::json> RunArena(vm::io_test::TempFolder& data, float seconds) {
  vaultmire::CommandLine options;
  options.headless = true;
  options.scene = VAULTMIRE_TEST_DATA "/game/arena.json";
  options.seconds = seconds;
  options.dataDir = data.path().string();
  options.tracePath = (data / "trace.jsonl").string();
  std::ostringstream out;
  EXPECT_EQ(vaultmire::HeadlessRunner::Run(options, out), 0) << out.str();
  vm::Settings::Close();
  vm::DataDir::ResetForTests();

  std::vector<nlohmann::json> events;
  std::ifstream trace(options.tracePath);
  for (std::string line; std::getline(trace, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

TEST(ArenaRun, EnemiesGoRoundTheWallStrikeThePlayerDownAndTheGameOverPanelFollows) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events = RunArena(data, 60);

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
