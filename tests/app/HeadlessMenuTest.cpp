// The headless runner walks the menu with --press: through the map and the Forest grid, back, into
// the practice arena and, from its pause panel, back to the menu.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

// Launches the program once with seven presses on a timetable, then reads the trace line by line
// and sorts its events into scenes, analytics names and press results. The scene list proves the
// route through the menu, while the press events prove that the named buttons were really there
// when tapped.
TEST(HeadlessMenu, PressesWalkTheMenuIntoThePracticeArenaAndBack) {
  vm::io_test::TempFolder data;
  const std::string trace = (data / "trace.jsonl").string();
  const auto run = apptest::Launch(
      VAULTMIRE_APP, "--headless --scene MAIN --seconds 10 --data-dir " + data.path().string() + " --trace " + trace +
                         " --press Canvas/Main/Play@4.5 --press Canvas/Map/Forest@5 --press Canvas/ForestLevels/Back@5.5"
                         " --press Canvas/Map/Back@6 --press Canvas/Main/Practice@6.5"
                         " --press Canvas/PauseButton@8 --press Canvas/PausePanel/Menu@8.5");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> scenes, analytics;
  std::vector<double> sceneTimes;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    if (e["event"] == "scene") {
      scenes.push_back(e["name"]);
      sceneTimes.push_back(e["t"]);
    }
    if (e["event"] == "analytics") analytics.push_back(e["name"]);
    if (e["event"] == "press") {
      EXPECT_TRUE(e["found"].get<bool>()) << e.dump();
    }
  }
  // This must stop the test on a mismatch: sceneTimes grows in step with scenes, and the checks
  // below index its second and third entries.
  ASSERT_EQ(scenes, (std::vector<std::string>{"MAIN", "practice", "MAIN"}));
  EXPECT_NEAR(sceneTimes[1], 6.8, 0.05) << "0.3 s after the press";
  // Menu is pressed at 8.5 s of run time but the scene event carries about 8.0, because t counts
  // game time and the pause began at 8.
  EXPECT_NEAR(sceneTimes[2], 8.0, 0.05) << "paused at 8 s, game time stands nearly still until Menu";
  EXPECT_EQ(analytics, (std::vector<std::string>{"ClickedPlay", "PauseMenuOpened"}));
  EXPECT_NE(run.output.find("warnings:   0"), std::string::npos) << run.output;
}

}  // namespace
