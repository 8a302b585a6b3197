// The vaultmire executable run as a person or CI would: its exit status, summary and trace.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

using apptest::RunResult;

// Runs the program headless through the shell helper and checks what a caller can observe: status,
// summary text and trace bytes. The tests that follow share a fixture that gives each one a fresh
// data folder, so no run sees files left by another test. They cover a normal run, repeatability
// under one seed, and refusal of bad input.
RunResult Launch(const std::string& args) { return apptest::Launch(VAULTMIRE_APP, args); }

class HeadlessRunner : public ::testing::Test {
 protected:
  std::string DataArgs() const { return "--data-dir " + data.path().string(); }
  vm::io_test::TempFolder data;
};

TEST_F(HeadlessRunner, DemoSceneRunsAndTracesItsEvents) {
  const std::string trace = (data / "trace.jsonl").string();
  const RunResult run = Launch("--headless --scene demo --seconds 5 --seed 3 " + DataArgs() + " --trace " + trace);
  ASSERT_EQ(run.status, 0) << run.output;
  // 5 s at 60 frames a second is 300 frames, so this also pins the fixed step.
  EXPECT_NE(run.output.find("frames:     300"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("errors:     0"), std::string::npos) << run.output;

  std::ifstream in(trace);
  std::string line;
  int scenes = 0, kills = 0;
  // Starting below zero lets a first event at t = 0 pass the order check.
  double lastT = -1;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.contains("t") && j.contains("frame") && j.contains("event")) << line;
    // Times may repeat, since several events can fall in one frame, but they may not go back.
    EXPECT_GE(j["t"].get<double>(), lastT);
    lastT = j["t"].get<double>();
    if (j["event"] == "scene") ++scenes;
    if (j["event"] == "relay" && j["name"] == "EnemyRemoved") ++kills;
  }
  EXPECT_EQ(scenes, 1);
  // Three periods of 1.5 s fit into 5 s; asking for two leaves room for a late start.
  EXPECT_GE(kills, 2) << "the demo culls a walker every 1.5 s";
}

TEST_F(HeadlessRunner, SameSeedSameRun) {
  const std::string a = (data / "a.jsonl").string(), b = (data / "b.jsonl").string();
  ASSERT_EQ(Launch("--headless --scene demo --seconds 4 --seed 9 " + DataArgs() + " --trace " + a).status, 0);
  ASSERT_EQ(Launch("--headless --scene demo --seconds 4 --seed 9 " + DataArgs() + " --trace " + b).status, 0);
  // Comparing raw bytes catches any difference in event order, times or number formatting, not
  // just in the outcome.
  EXPECT_EQ(vm::io_test::TempFolder::ReadBytes(a), vm::io_test::TempFolder::ReadBytes(b));
}

TEST_F(HeadlessRunner, BadArgumentsAndBrokenScenesExitWithTwo) {
  struct Case {
    std::string args;
    std::string says;
  };
  const std::string broken = (data / "broken.json").string();
  // This is well-formed JSON, so the refusal has to come from the unknown component type and not
  // from the parser.
  vm::io_test::TempFolder::WriteBytes(broken, R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  // In the case with --scene before --seconds, the next option must not be swallowed as the
  // scene's name. 86401 is one past the allowed maximum.
  for (const Case& c : {Case{"--seconds soon", "--seconds"}, Case{"--frobnicate 1", "unknown argument"},
                        Case{"--scene", "missing value"}, Case{"--screen 0x0", "--screen"},
                        Case{"--scene --seconds 5", "missing value after --scene"},
                        Case{"--seconds 86401", "--seconds takes N (a number of seconds from 0 to 86400)"},
                        Case{"--scene no_such_scene", "no scene named"}, Case{"--scene " + broken, "NoSuchThing"}}) {
    // The case's arguments must stay last: a bare --scene tests a missing value only when nothing
    // follows it.
    const RunResult run = Launch("--headless " + DataArgs() + " " + c.args);
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
