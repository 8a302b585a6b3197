// The test level played by the headless runner from start to finish: the script's own pretend kills
// drive two stages to "Level Completed", the unlock is stored and the trace tells the story.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/UnknownNames.h"

namespace {

// Plays a test level headless and judges it by what the run leaves behind. A test hands a scene
// file and a temporary data folder to RunHeadless, which runs the game for 12 seconds, then reads
// the trace line by line and the settings file into a RunOutcome. The first test builds its scene
// by editing the shared one as text. The second takes a scene file as it stands.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunOutcome {
  int errors = 0;
  std::string lastBanner;
  nlohmann::json completed;
  int unlock = 0;
};

// Checks inside use EXPECT, not ASSERT, because a function that returns a value cannot hold the
// ASSERT macros.
RunOutcome RunHeadless(const std::string& sceneFile, vm::io_test::TempFolder& data) {
  vaultmire::CommandLine options;
  options.headless = true;
  options.scene = sceneFile;
  options.seconds = 12;
  options.dataDir = data.path().string();
  options.tracePath = (data / "trace.jsonl").string();
  std::ostringstream out;
  RunOutcome outcome;
  vm::LogCapture log;
  EXPECT_EQ(vaultmire::HeadlessRunner::Run(options, out), 0) << out.str();
  EXPECT_EQ(vaultmire::test::UnexpectedUnknownNames(log), std::vector<std::string>{}) << sceneFile;

  std::ifstream trace(options.tracePath);
  std::string line;
  while (std::getline(trace, line)) {
    const auto j = nlohmann::json::parse(line);
    // Later banners overwrite earlier ones, so the last one in the trace is what remains.
    if (j["event"] == "banner") outcome.lastBanner = j["text"];
    if (j["event"] == "levelCompleted") outcome.completed = j;
    // Warnings count too: whatever is not "info" raises the number.
    if (j["event"] == "log" && j["level"] != "info") ++outcome.errors;
  }
  // Closing the store and opening the file again makes the unlock come from disk, not from values
  // still held in memory.
  vm::Settings::Close();
  vm::Settings::Open(data / "settings.json");
  outcome.unlock = vm::Settings::GetInt("ForestLevelsCompleted");
  vm::Settings::Close();
  vm::DataDir::ResetForTests();
  return outcome;
}

TEST(TestLevelRun, AHeadlessRunReachesLevelCompleted) {
  vm::io_test::TempFolder data;
  // The shared test scene, with the script killing on its own every half second.
  std::string scene = ReadText(VAULTMIRE_TEST_DATA "/game/test_level.json");
  const std::string fields = R"("levelNumber": 3, "maxEscapes": 3)";
  // Stops here if the scene text was reworded or could not be read, since replace at npos would
  // throw.
  ASSERT_NE(scene.find(fields), std::string::npos);
  scene.replace(scene.find(fields), fields.size(), std::string(fields) + R"(, "killEvery": 0.5)");
  const std::string sceneFile = (data / "test_level_auto.json").string();
  vm::io_test::TempFolder::WriteBytes(sceneFile, scene);

  const RunOutcome outcome = RunHeadless(sceneFile, data);
  EXPECT_EQ(outcome.lastBanner, "Level Completed");
  ASSERT_FALSE(outcome.completed.is_null()) << "no levelCompleted in the trace";
  EXPECT_EQ(outcome.completed["kills"], 7) << "2 + 1 and 2 + 1 in the first stage, 1 in the final one";
  // The unlock equals the levelNumber 3 in the edited fields.
  EXPECT_EQ(outcome.unlock, 3);
}

// The same play on the shipped game manager, player and interface templates.
TEST(TestLevelRun, TheShippedLevelTemplatesPlayToTheEnd) {
  vm::io_test::TempFolder data;
  const RunOutcome outcome = RunHeadless(VAULTMIRE_TEST_DATA "/game/test_level_shipped.json", data);
  EXPECT_EQ(outcome.lastBanner, "Level Completed");
  ASSERT_FALSE(outcome.completed.is_null()) << "no levelCompleted in the trace";
  EXPECT_EQ(outcome.completed["kills"], 7);
  EXPECT_EQ(outcome.unlock, 4);
  EXPECT_EQ(outcome.errors, 0) << "the shipped templates, the pool's included, start without complaint";
}

}  // namespace
