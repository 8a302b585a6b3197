/*
 * Checks the key-value settings store: typed values, the JSON file behind them, and what happens
 * when that file is missing, damaged or cannot be written. Settings, DataDir, Trace and Log keep
 * process-wide state, so the fixture closes or resets them after each test. Most tests open the
 * store on a file in a temporary folder, change it, and then look at the file or call Restart to
 * prove that the values come back from disk. Warnings and errors are read through a LogCapture
 * created before the call under test.
 */
#include "engine/io/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using io_test::TempFolder;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;

// Floats are compared by bit pattern because == calls -0.0 equal to 0.0 and NaN unequal to itself.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  // Runs before the members are destroyed, so the store and the trace are closed before the folder
  // is removed.
  void TearDown() override {
    Settings::Close();
    DataDir::ResetForTests();
    Trace::Close();
    Log::SetEchoToStderr(true);
  }
  // Closing drops the values held in memory, so whatever a test reads afterwards was loaded from
  // the file.
  void Restart() {
    Settings::Close();
    Settings::Open(file);
  }

  TempFolder folder;
  std::filesystem::path file = folder / "settings.json";
};

TEST_F(SettingsTest, ValuesOfEveryTypeSurviveARestartWithFloatsBitExact) {
  // JSON has no number for infinity or NaN, so these two also test how the store writes values
  // that a plain number cannot hold.
  const float floats[] = {0.1f,
                          -0.0f,
                          1.0f / 3.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  Settings::Open(file);
  for (std::size_t i = 0; i < std::size(floats); ++i) Settings::SetFloat("f" + std::to_string(i), floats[i]);
  Settings::SetInt("min", std::numeric_limits<int>::min());
  Settings::SetInt("max", std::numeric_limits<int>::max());
  Settings::SetString("name", "Zoë \"the\" survivor\n\\");
  Settings::SetString("empty", "");

  Restart();
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // The default 99 is not among the stored values, so a lost key cannot pass as a correct read.
    EXPECT_EQ(Bits(Settings::GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i])) << i;
  }
  EXPECT_EQ(Settings::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(Settings::GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(Settings::GetString("name"), "Zoë \"the\" survivor\n\\");
  EXPECT_TRUE(Settings::HasKey("empty"));
  // A stored empty string is a value of its own; the default would mean that the key was lost.
  EXPECT_EQ(Settings::GetString("empty", "default"), "");
}

TEST_F(SettingsTest, FileHoldsVersionAndOneTypedObjectPerKey) {
  Settings::Open(file);
  Settings::SetInt("kills", 3);
  Settings::SetFloat("volume", 0.5f);
  Settings::SetString("weapon", "shotgun");

  // The file is read with the store still open, so each Set must have saved by itself. Comparing
  // parsed JSON leaves key order and spacing free.
  json saved = json::parse(TempFolder::ReadBytes(file));
  EXPECT_EQ(saved, json::parse(R"({"version": 1, "values": {"kills": {"int": 3}, "volume": {"float": 0.5},
                                   "weapon": {"string": "shotgun"}}})"));
}

TEST_F(SettingsTest, ASetReplacesTheTypeAndOtherTypesReadAsTheDefault) {
  Settings::Open(file);
  Settings::SetInt("key", 5);
  // Reading with another type does not convert: the stored 5 comes back as the caller's 2.5 and
  // not as 5.0.
  EXPECT_EQ(Settings::GetFloat("key", 2.5f), 2.5f);
  EXPECT_EQ(Settings::GetString("key", "def"), "def");

  Settings::SetString("key", "text");
  Restart();
  // The int form went away when the string was set, also in the file, so -1 is the default and not
  // a leftover 5.
  EXPECT_EQ(Settings::GetInt("key", -1), -1);
  EXPECT_EQ(Settings::GetString("key"), "text");
  EXPECT_EQ(Settings::GetInt("missing", 7), 7);
  EXPECT_FALSE(Settings::HasKey("missing"));
}

TEST_F(SettingsTest, DeletesPersist) {
  Settings::Open(file);
  Settings::SetInt("a", 1);
  Settings::SetInt("b", 2);
  Settings::DeleteKey("a");
  Restart();
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_EQ(Settings::GetInt("b"), 2);

  Settings::DeleteAll();
  Restart();
  EXPECT_FALSE(Settings::HasKey("b"));
}

TEST_F(SettingsTest, AMissingFileIsAnEmptyStoreCreatedOnTheFirstChange) {
  Settings::Open(file);
  EXPECT_FALSE(Settings::HasKey("anything"));
  EXPECT_FALSE(std::filesystem::exists(file));
  Settings::SetInt("a", 1);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_THAT(folder.Names(), ElementsAre("settings.json"));
}

TEST_F(SettingsTest, OpeningRemovesTemporaryFilesLeftByASaveThatWasCutShort) {
  // The child exits at once and is reaped, which gives a process id whose owner has ended. Until
  // waitpid collects it, the id would still belong to a zombie and could look alive. _exit leaves
  // without running the exit handlers copied from the test process.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  Settings::Open(file);
  Settings::SetInt("kept", 7);
  Settings::Close();
  // The name carries the ended process's id, as a save by that process would have left it.
  const std::string leftover = "settings.json.tmp-" + std::to_string(ended) + "-4";
  io_test::TempFolder::WriteBytes(folder / leftover, "{\"version\": 1, \"val");

  Settings::Open(file);
  // The leftover is removed and its half-written text is not loaded: the finished file still gives
  // 7.
  EXPECT_THAT(folder.Names(), ElementsAre("settings.json"));
  EXPECT_EQ(Settings::GetInt("kept", 0), 7);
}

TEST_F(SettingsTest, ADamagedFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
  // Each text breaks one rule of the format. For the ranges, 3000000000 is above the int limit
  // 2147483647, and 1e300 is far above the largest float, about 3.4e38.
  const char* damaged[] = {
      "{\"version\": 1, \"values\": {",                                   // cut short
      "[1, 2, 3]",                                                        // not an object
      "{\"values\": {}}",                                                 // no version
      "{\"version\": 2, \"values\": {}}",                                 // unknown version
      "{\"version\": 1, \"values\": []}",                                 // values not a map
      "{\"version\": 1, \"values\": {\"k\": 3}}",                         // untyped value
      "{\"version\": 1, \"values\": {\"k\": {\"int\": \"3\"}}}",          // int holding a string
      "{\"version\": 1, \"values\": {\"k\": {\"int\": 1.5}}}",            // int holding a float
      "{\"version\": 1, \"values\": {\"k\": {\"int\": 3000000000}}}",     // int out of range
      "{\"version\": 1, \"values\": {\"k\": {\"float\": true}}}",         // float holding a bool
      "{\"version\": 1, \"values\": {\"k\": {\"float\": 1e300}}}",        // float out of range
      "{\"version\": 1, \"values\": {\"k\": {\"string\": 4}}}",           // string holding a number
      "{\"version\": 1, \"values\": {\"k\": {\"int\": 1, \"float\": 2}}}",  // two types
      "{\"version\": 1, \"values\": {\"k\": {\"bool\": true}}}",          // unknown type
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // A folder of its own for each case keeps the moved file's name at ".damaged"; in a shared
    // folder the second case would get a numbered name.
    TempFolder caseFolder;
    std::filesystem::path target = caseFolder / "settings.json";
    TempFolder::WriteBytes(target, text);
    LogCapture log;
    Settings::Open(target);

    EXPECT_FALSE(Settings::HasKey("k"));
    // The damaged bytes are kept unchanged, so nothing the user had is lost.
    EXPECT_EQ(TempFolder::ReadBytes(caseFolder / "settings.json.damaged"), text);
    // ASSERT, because the next lines read the first captured entry.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_THAT(log.lines()[0].text, HasSubstr(target.string()));
    EXPECT_THAT(log.lines()[0].text, HasSubstr(target.string() + ".damaged"));

    Settings::SetInt("fresh", 1);  // the store works and saves again
    Settings::Close();
    Settings::Open(target);
    EXPECT_EQ(Settings::GetInt("fresh"), 1);
    Settings::Close();
  }
}

TEST_F(SettingsTest, ALaterDamagedFileNeverOverwritesAnEarlierOneMovedAside) {
  TempFolder::WriteBytes(file, "first damage");
  Settings::Open(file);
  // The first damaged file was moved away, so this write creates a new one under the old name.
  // Opening again without a Close is allowed.
  TempFolder::WriteBytes(file, "second damage");
  Settings::Open(file);
  LogCapture log;
  TempFolder::WriteBytes(file, "third damage");
  Settings::Open(file);

  // The first keeps the plain suffix and later ones count up from 2, so three damaged files end as
  // .damaged, .damaged-2 and .damaged-3.
  EXPECT_EQ(TempFolder::ReadBytes(folder / "settings.json.damaged"), "first damage");
  EXPECT_EQ(TempFolder::ReadBytes(folder / "settings.json.damaged-2"), "second damage");
  EXPECT_EQ(TempFolder::ReadBytes(folder / "settings.json.damaged-3"), "third damage");
  EXPECT_TRUE(log.Contains(file.string() + ".damaged-3"));
  // Moving the file aside does not put an empty one in its place; that waits for the next change.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsTest, AfterCloseTheStoreLivesInMemoryOnly) {
  Settings::Open(file);
  Settings::SetInt("kept", 1);
  Settings::Close();
  EXPECT_FALSE(Settings::HasKey("kept"));

  Settings::SetInt("memory", 2);
  EXPECT_EQ(Settings::GetInt("memory"), 2);
  // With no file open, Save has nowhere to write. The reopened store therefore has the old "kept"
  // and no "memory".
  Settings::Save();
  Settings::Open(file);
  EXPECT_EQ(Settings::GetInt("kept"), 1);
  EXPECT_FALSE(Settings::HasKey("memory"));
}

TEST_F(SettingsTest, AWriteFailureIsLoggedAndTheValueStaysInMemory) {
  Settings::Open(file);
  // Opening did not create the file, so the name is still free for a folder. Replacing a folder
  // with a file fails for any user, whereas a permission change would not stop root.
  std::filesystem::create_directory(file);  // the save can no longer replace it
  LogCapture log;
  Settings::SetInt("kills", 9);
  EXPECT_EQ(Settings::GetInt("kills"), 9);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(file.string()));
}

TEST_F(SettingsTest, AnEmptyKeyIsIgnoredWithAWarning) {
  Settings::Open(file);
  LogCapture log;
  Settings::SetInt("", 1);
  Settings::SetString("", "x");
  EXPECT_FALSE(Settings::HasKey(""));
  // One warning per call, and no file appears because nothing was changed.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsTest, EveryChangeIsTraced) {
  std::filesystem::path trace = folder / "run.trace";
  ASSERT_TRUE(Trace::Open(trace.string()));
  Settings::Open(file);
  Settings::SetInt("kills", 3);
  Settings::SetFloat("volume", 0.25f);
  Settings::SetString("name", "ann");
  // The three-character name is traced as text, but this 65-character string only by its length.
  // The point where one turns into the other is not fixed by this test.
  Settings::SetString("long", std::string(65, 'x'));
  Settings::DeleteKey("kills");
  Trace::Close();

  std::vector<json> events;
  std::istringstream lines(TempFolder::ReadBytes(trace));
  for (std::string line; std::getline(lines, line);) {
    json event = json::parse(line);
    // The trace can carry other events, such as log lines, so only the settings ones are kept.
    // Time and frame are dropped as irrelevant to the comparison.
    if (event["event"] == "settings") {
      event.erase("t");
      event.erase("frame");
      event.erase("event");
      events.push_back(event);
    }
  }
  EXPECT_THAT(events, ElementsAre(json{{"key", "kills"}, {"type", "int"}, {"value", 3}},
                                  json{{"key", "volume"}, {"type", "float"}, {"value", 0.25}},
                                  json{{"key", "name"}, {"type", "string"}, {"value", "ann"}},
                                  json{{"key", "long"}, {"type", "string"}, {"length", 65}},
                                  json{{"key", "kills"}, {"type", "deleted"}}));
}

TEST_F(SettingsTest, OpenDefaultUsesSettingsJsonInTheDataFolder) {
  // The root must be set before OpenDefault, or the store would open in the default data folder.
  DataDir::SetRoot(folder / "data");
  Settings::OpenDefault();
  Settings::SetInt("a", 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "settings.json"));
}

}  // namespace
}  // namespace vm
