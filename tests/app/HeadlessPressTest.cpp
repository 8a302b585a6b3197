// --press BUTTON@SECONDS: a headless run taps the scene's buttons at set moments of run time.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

// Launches the program with timed presses and judges them by exit status, printed warnings and
// trace. The fixture's tests share this small scene: Run starts the program with a trace in the
// test's own folder, and Events reads that trace back afterwards, filtered by kind. Run must
// therefore come before Events. A last test, outside the fixture, does the same with the shipped
// interface.
const std::string kPressScene = std::string(VAULTMIRE_TEST_DATA) + "/app/press.json";

class HeadlessPress : public ::testing::Test {
 protected:
  // The caller's arguments go last, after the scene, data folder and trace that every run here
  // shares. Each call within one test names the same trace path.
  apptest::RunResult Run(const std::string& args) {
    return apptest::Launch(VAULTMIRE_APP, "--headless --scene " + kPressScene + " --data-dir " + data.path().string() +
                                              " --trace " + trace() + " " + args);
  }
  std::string trace() const { return (data / "trace.jsonl").string(); }
  // Returns the matching events in file order. A trace that cannot be opened gives an empty list,
  // so check the run's status before relying on emptiness.
  std::vector<nlohmann::json> Events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace());
    for (std::string line; std::getline(in, line);)
      if (auto j = nlohmann::json::parse(line); j["event"] == kind) out.push_back(j);
    return out;
  }
  vm::io_test::TempFolder data;
};

TEST_F(HeadlessPress, PressesClickAtTheirTimeByNameOrPathAndHoldLikeAFinger) {
  // Given out of order: presses run in time order.
  const auto run = Run("--seconds 3 --press UI/Go@2 --press Go@1 --press Locked@1.5");
  ASSERT_EQ(run.status, 0) << run.output;

  std::vector<double> flashes, holds;
  // Any clip other than Flash counts as a hold, so a new animation in the scene would change the
  // second count.
  for (const auto& e : Events("animation")) (e["clip"] == "Flash" ? flashes : holds).push_back(e["t"].get<double>());
  ASSERT_EQ(flashes.size(), 2u) << "one click per press; the locked button clicks nothing";
  // A press lands on a frame, so its time may be off by one frame of 1/60 s: 0.983 to 1.017
  // passes. The extra 1e-6 absorbs rounding.
  EXPECT_NEAR(flashes[0], 1.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(flashes[1], 2.0, 1.0 / 60 + 1e-6);
  // Two presses that reach a button, each with a down and an up, make 4. The locked button adds
  // none.
  EXPECT_EQ(holds.size(), 4u) << "each press runs onPress down and up";
  EXPECT_NE(run.output.find("\"Locked\" is not interactable"), std::string::npos) << run.output;
}

TEST_F(HeadlessPress, AMissingButtonOrALatePressIsAWarningNamingIt) {
  // Each press fails for its own reason: no such object, an object that is no button, and a time
  // beyond the 1 s run. That makes the three warnings counted at the end, and the status still
  // stays 0.
  const auto run = Run("--seconds 1 --press Nowhere@0.5 --press Lamp@0.2 --press Go@5");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("no active button \"Nowhere\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("no active button \"Lamp\""), std::string::npos) << "an object without a button";
  EXPECT_NE(run.output.find("\"Go\" at 5"), std::string::npos) << run.output;
  EXPECT_TRUE(Events("animation").empty());
  EXPECT_NE(run.output.find("warnings:   3"), std::string::npos) << run.output;
}

TEST_F(HeadlessPress, BadPressSyntaxExitsWithTwo) {
  // In order: no separator, no name, no time, a word for a time, a negative time, trailing text
  // after a number, and a value that parses as a float but is no moment.
  for (const std::string bad : {"Go", "@1", "Go@", "Go@soon", "Go@-1", "Go@1s", "Go@nan"}) {
    const auto run = Run("--press " + bad);
    EXPECT_EQ(run.status, 2) << bad << "\n" << run.output;
    EXPECT_NE(run.output.find("--press takes BUTTON@SECONDS"), std::string::npos) << bad << "\n" << run.output;
  }
}

}  // namespace

namespace {

TEST(HeadlessPressLevel, TheShippedInterfacePausesAndResumesFromPresses) {
  vm::io_test::TempFolder data;
  const std::string trace = (data / "trace.jsonl").string();
  const auto run = apptest::Launch(
      VAULTMIRE_APP, "--headless --scene " + std::string(VAULTMIRE_TEST_DATA) + "/app/pause_level.json --content " +
                         VAULTMIRE_CONTENT_DIR + " --seconds 3 --data-dir " + data.path().string() + " --trace " + trace +
                         " --press Resume@0.5 --press PauseButton@1 --press PauseButton@1.5 --press Resume@2");
  // The scene has no level script, and the game logs that as an error: the runner says so with 3.
  ASSERT_EQ(run.status, 3) << run.output;
  std::vector<std::string> flow;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["event"] == "pause" || j["event"] == "resume") flow.push_back(j["event"]);
  }
  // Four presses give three events. Resume at 0.5 s finds no active button, the presses at 1 s and
  // 1.5 s each trace a pause, and Resume at 2 s ends it.
  EXPECT_EQ(flow, (std::vector<std::string>{"pause", "pause", "resume"}))
      << "Resume is hidden until the pause panel shows\n" << run.output;
  EXPECT_NE(run.output.find("no active button \"Resume\""), std::string::npos) << run.output;
  // The run lasts 3 s and is paused from 1 s to 2 s, which leaves 3 - 1 = 2.00 s of game time. The
  // second pause press must not lengthen or restart that gap.
  EXPECT_NE(run.output.find("game time:  2.00 s (time scale 1)"), std::string::npos)
      << "game time stood still from the first pause to the resume\n" << run.output;
}

}  // namespace
