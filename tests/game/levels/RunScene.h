#pragma once
// Plays a scene file in the headless runner for some seconds of run time, with the data folder in
// `data`, and reads back the trace it wrote, one JSON object per event. An unknown name in a call or
// message during the run fails the test.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/UnknownNames.h"

namespace vaultmire::test {

inline std::vector<nlohmann::json> RunScene(const std::string& scene, vm::io_test::TempFolder& data, float seconds,
                                            bool autopilot = false, std::uint64_t seed = 1, bool reward = false,
                                            const std::vector<ScheduledPress>& presses = {}) {
  CommandLine options;
  options.seed = seed;
  options.headless = true;
  options.scene = scene;
  options.seconds = seconds;
  options.autopilot = autopilot;
  options.reward = reward;
  options.presses = presses;
  options.dataDir = data.path().string();
  options.tracePath = (data / "trace.jsonl").string();
  std::ostringstream out;
  vm::LogCapture log;
  EXPECT_EQ(HeadlessRunner::Run(options, out), 0) << out.str();
  EXPECT_EQ(UnexpectedUnknownNames(log), std::vector<std::string>{}) << scene;
  vm::Settings::Close();
  vm::DataDir::ResetForTests();

  std::vector<nlohmann::json> events;
  std::ifstream trace(options.tracePath);
  for (std::string line; std::getline(trace, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

}  // namespace vaultmire::test
