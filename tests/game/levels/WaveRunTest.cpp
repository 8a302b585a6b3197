// The wave arena played by the headless runner: enemies spawn at the suitable points only, hunt the
// player, fall to the test marksman's hits as ragdolls, go back to the pool and come out again; the
// crowd wave asks for more brutes than the pool holds and still completes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/UnknownNames.h"

namespace {

TEST(WaveRun, EnemiesSpawnSuitablyDieReturnAndAStarvedWaveStillCompletes) {
  vm::io_test::TempFolder data;
  vaultmire::CommandLine options;
  options.headless = true;
  options.scene = VAULTMIRE_TEST_DATA "/game/wave_arena.json";
  options.seconds = 90;
  options.dataDir = data.path().string();
  options.tracePath = (data / "trace.jsonl").string();
  std::ostringstream out;
  vm::LogCapture log;
  ASSERT_EQ(vaultmire::HeadlessRunner::Run(options, out), 0) << out.str();
  EXPECT_EQ(vaultmire::test::UnexpectedUnknownNames(log), std::vector<std::string>{});
  vm::Settings::Close();
  vm::DataDir::ResetForTests();

  std::set<int> locs;
  std::map<int, int> spawnsOfType;
  int kills = 0, waits = 0, paths = 0, falls = 0, parked = 0;
  std::string lastBanner;
  std::ifstream trace(options.tracePath);
  for (std::string line; std::getline(trace, line);) {
    const auto e = nlohmann::json::parse(line);
    const std::string event = e["event"];
    if (event == "spawn") {
      locs.insert(e["loc"].get<int>());
      ++spawnsOfType[e["type"].get<int>()];
    }
    if (event == "spawnWaiting") ++waits;
    if (event == "ragdoll") ++falls;
    if (event == "ragdollParked") ++parked;
    if (event == "enemyPath" && e["nodes"] != "none") ++paths;
    if (event == "relay" && e["name"] == "EnemyRemoved" && e["currEvent"] == 1) ++kills;
    if (event == "banner") lastBanner = e["text"];
    if (event == "log" && e["level"] != "info") ADD_FAILURE() << e.dump();
  }
  EXPECT_EQ(locs, (std::set<int>{1, 2, 3, 4})) << "the 10 m and 90 m points lie outside the band";
  EXPECT_GT(paths, 0) << "enemies behind the wall hunt along the nodes";
  EXPECT_GE(waits, 1) << "the crowd wants more brutes than the pool holds";
  EXPECT_GT(spawnsOfType[3], 7) << "bodies went back to the pool and came out again";
  EXPECT_EQ(kills, 4 + 2 + 9);
  EXPECT_EQ(falls, kills) << "every death falls as a ragdoll";
  EXPECT_EQ(parked, kills) << "and goes back to the pool 3 s later";
  EXPECT_EQ(lastBanner, "Level Completed");
}

}  // namespace
