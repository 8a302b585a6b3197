// A screenshot is a run up to its moment: with --autopilot the bot plays there, so a capture of the
// first Forest level gets past its tutorial; the run's trace says what happened on the way.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

TEST(ScreenshotRunner, WithTheAutopilotTheCapturePlaysUpToItsMoment) {
  const struct {
    const char* flags;
    bool started;  // the tutorial's start pressed and the level under way before the frame
  } cases[] = {{"--autopilot", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    vm::io_test::TempFolder data;
    const std::string png = (data / "shot.png").string(), trace = (data / "trace.jsonl").string();
    const apptest::RunResult run =
        apptest::Launch(VAULTMIRE_APP, "--screenshot " + png + " --size 160x90 --scene Forest_First1_NEW --at 12 " +
                                           c.flags + " --data-dir " + data.path().string() + " --trace " + trace);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(png));
    bool started = false, scene = false;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      const auto e = nlohmann::json::parse(line);
      scene = scene || e["event"] == "scene";
      started = started || (e["event"] == "namedCall" && e["name"] == "StartLevel" && e["t"].get<double>() <= 12);
    }
    EXPECT_TRUE(scene) << "the trace was written";
    EXPECT_EQ(started, c.started);
  }
}

}  // namespace
