#pragma once
// Plays a scene file in the headless runner for some seconds of run time, with the data folder in
// `data`, and reads back the trace it wrote, one JSON object per event.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "tests/engine/io/TempFolder.h"

namespace vaultmire::test {

inline std::vector<nlohmann::json> RunScene(const std::string& scene, vm::io_test::TempFolder& data, float seconds,
                                            bool autopilot = false) {
  CommandLine options;
  options.headless = true;
  options.scene = scene;
  options.seconds = seconds;
  options.autopilot = autopilot;
  options.dataDir = data.path().string();
  options.tracePath = (data / "trace.jsonl").string();
  std::ostringstream out;
  EXPECT_EQ(HeadlessRunner::Run(options, out), 0) << out.str();
  vm::Settings::Close();
  vm::DataDir::ResetForTests();

  std::vector<nlohmann::json> events;
  std::ifstream trace(options.tracePath);
  for (std::string line; std::getline(trace, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

}  // namespace vaultmire::test
