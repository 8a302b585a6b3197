/*
 * Follows analytics events from SendEvent to the places they end up: a file with one JSON object
 * per line in the data folder, the trace if one is open, and the registered sinks. The tests read
 * the files back while the engine is still running, replace the engine or the data folder between
 * events, and send events that must be refused. The data folder, the trace and the log echo are
 * global, so the fixture sets or resets them around each test.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using io_test::TempFolder;
using nlohmann::json;

// A final newline adds no empty entry, but an unfinished last line does count as one.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::istringstream in(TempFolder::ReadBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Parsing throws on a line that is not complete JSON, so a file with a cut line has to be read
// through Lines instead.
std::vector<json> Events(const std::filesystem::path& file) {
  std::vector<json> events;
  for (const std::string& line : Lines(file)) events.push_back(json::parse(line));
  return events;
}

// Keeps a copy of each event, so tests can look at them after SendEvent has returned.
struct RecordingSink : AnalyticsSink {
  void OnEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AnalyticsEvent> events;
};

class AnalyticsTest : public testing::Test {
 protected:
  // The members are constructed before this runs, so the engine exists before the data folder is
  // set. The tests fetch the analytics module only afterwards.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    DataDir::SetRoot(folder.path());
  }
  void TearDown() override {
    // The engine goes first, while the data folder still points at the temporary one. That folder
    // is a member and is removed only after this method.
    engine.reset();
    Trace::Close();
    DataDir::ResetForTests();
    Log::SetEchoToStderr(true);
  }
  // Fetched anew on each call because some tests replace the engine, which would leave a stored
  // reference dangling.
  Analytics& analytics() { return engine->GetOrCreateModule<Analytics>(); }
  std::filesystem::path file() const { return folder / "analytics.jsonl"; }

  TempFolder folder;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(AnalyticsTest, EventsAndValuesAreOnDiskInOrderAsSoonAsEachIsSent) {
  // One step, so that the frame number checked below is 1.
  engine->Step(1.0 / 60);
  ASSERT_TRUE(analytics().SendEvent("level_started", {{"level", 3}, {"world", "forest"}}));
  EXPECT_EQ(Lines(file()).size(), 1u) << "flushed before SendEvent returns";
  ASSERT_TRUE(analytics().SendEvent("level_won", {{"accuracy", 0.1}, {"perfect", false}, {"score", -25}}));
  EXPECT_EQ(Lines(file()).size(), 2u);
  ASSERT_TRUE(analytics().SendEvent("quit"));

  std::vector<json> events = Events(file());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "level_started");
  EXPECT_EQ(events[0]["frame"], 1);
  // Compared as parsed JSON, so the order of the keys in the line does not matter.
  EXPECT_EQ(events[0]["values"], json::parse(R"({"level": 3, "world": "forest"})"));
  EXPECT_EQ(events[1]["name"], "level_won");
  EXPECT_EQ(events[1]["values"], json::parse(R"({"accuracy": 0.1, "perfect": false, "score": -25})"));
  EXPECT_EQ(events[2]["name"], "quit");
  EXPECT_EQ(events[2]["values"], json::object());
}

TEST_F(AnalyticsTest, ANewSessionAppendsAfterTheOldOneEvenAfterACrashMidLine) {
  ASSERT_TRUE(analytics().SendEvent("first"));
  engine = std::make_unique<Engine>();
  ASSERT_TRUE(analytics().SendEvent("second"));
  // Ends the session before the file is rewritten behind its back.
  engine.reset();
  // As a crash in the middle of writing a line would leave it.
  TempFolder::WriteBytes(file(), TempFolder::ReadBytes(file()) + R"({"t":0,"name":"cut)");
  engine = std::make_unique<Engine>();
  ASSERT_TRUE(analytics().SendEvent("third"));

  std::vector<std::string> lines = Lines(file());
  // The lines are first, second, the cut fragment and third. Had the new session written straight
  // after the fragment, there would be three lines and the third event would be unreadable. The
  // fragment itself is not parsed.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(json::parse(lines[0])["name"], "first");
  EXPECT_EQ(json::parse(lines[1])["name"], "second");
  EXPECT_EQ(json::parse(lines[3])["name"], "third");
}

TEST_F(AnalyticsTest, AChangedDataFolderGetsTheFollowingEvents) {
  TempFolder other;
  ASSERT_TRUE(analytics().SendEvent("before"));
  // The engine and its module stay the same, so the new folder has to be noticed while events are
  // being sent.
  DataDir::SetRoot(other.path());
  ASSERT_TRUE(analytics().SendEvent("after"));
  ASSERT_EQ(Events(file()).size(), 1u);
  EXPECT_EQ(Events(file())[0]["name"], "before");
  ASSERT_EQ(Events(other / "analytics.jsonl").size(), 1u);
  EXPECT_EQ(Events(other / "analytics.jsonl")[0]["name"], "after");
}

TEST_F(AnalyticsTest, TheTraceGetsTheNameAndTheValuesAsFields) {
  ASSERT_TRUE(Trace::Open((folder / "run.trace").string()));
  ASSERT_TRUE(analytics().SendEvent("shot", {{"weapon", "shotgun"}, {"spread", 2.5}, {"hit", true}, {"pellets", 8}}));
  // Closed before reading, so the whole trace is on disk.
  Trace::Close();
  std::vector<json> lines = Events(folder / "run.trace");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "analytics");
  EXPECT_EQ(lines[0]["name"], "shot");
  EXPECT_EQ(lines[0]["weapon"], "shotgun");
  EXPECT_EQ(lines[0]["spread"], 2.5);
  EXPECT_EQ(lines[0]["hit"], true);
  EXPECT_EQ(lines[0]["pellets"], 8);
}

TEST_F(AnalyticsTest, SinksHearEachEventOnceUntilRemoved) {
  RecordingSink sink;
  analytics().AddSink(sink);
  // Adding a sink again must not make it hear events twice, and the single removal below must be
  // enough to silence it.
  analytics().AddSink(sink);
  ASSERT_TRUE(analytics().SendEvent("kill", {{"zombie", "runner"}}));
  analytics().RemoveSink(sink);
  ASSERT_TRUE(analytics().SendEvent("unheard"));
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].name, "kill");
  EXPECT_EQ(sink.events[0].values, (AnalyticsValues{{"zombie", "runner"}}));
}

TEST_F(AnalyticsTest, BadEventsAreRefusedWithAWarningAndGoNowhere) {
  AnalyticsValues tooMany;
  // The <= makes one value more than allowed, each under its own key: "0", "1" and so on.
  for (int i = 0; i <= int(Analytics::kMaxValues); ++i) tooMany.emplace(std::to_string(i), i);
  struct Case {
    std::string name;
    AnalyticsValues values;
    const char* why;
  };
  // Values become fields beside the trace's own, so a value called "name" would collide with the
  // event's name.
  const Case cases[] = {
      {"", {}, "empty name"},
      {std::string(Analytics::kMaxNameBytes + 1, 'n'), {}, "long name"},
      {"two\nlines", {}, "control character in the name"},
      {"ok", {{"", 1}}, "empty key"},
      {"ok", {{std::string(Analytics::kMaxKeyBytes + 1, 'k'), 1}}, "long key"},
      {"ok", {{"name", "x"}}, "key the trace uses"},
      {"ok", {{"ratio", std::nan("")}}, "NaN"},
      {"ok", tooMany, "too many values"},
  };
  RecordingSink sink;
  analytics().AddSink(sink);
  for (const Case& c : cases) {
    // A new capture for each case, so the count covers this event alone.
    LogCapture log;
    EXPECT_FALSE(analytics().SendEvent(c.name, c.values)) << c.why;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.why;
  }
  EXPECT_TRUE(sink.events.empty());
  // A refused event does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(file()));

  // Name and key of exactly the greatest length are accepted, so the limits are inclusive.
  const std::string longest(Analytics::kMaxNameBytes, 'n');
  EXPECT_TRUE(analytics().SendEvent(longest, {{std::string(Analytics::kMaxKeyBytes, 'k'), 1}}));
  EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(AnalyticsTest, AnUnwritableFolderWarnsOnceAndSinksStillHear) {
  // A regular file used as the data folder: nothing can be created beneath it.
  const std::filesystem::path notAFolder = folder / "plain-file";
  TempFolder::WriteBytes(notAFolder, "x");
  DataDir::SetRoot(notAFolder);
  RecordingSink sink;
  analytics().AddSink(sink);
  LogCapture log;
  // The result says that the event was accepted, not that it reached the disk.
  EXPECT_TRUE(analytics().SendEvent("one"));
  EXPECT_TRUE(analytics().SendEvent("two"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(sink.events.size(), 2u);

  DataDir::SetRoot(folder.path());
  EXPECT_TRUE(analytics().SendEvent("three"));
  // Only "three" is there: the events sent while the folder was unusable are not written later.
  ASSERT_EQ(Events(file()).size(), 1u) << "a working folder is used again";
}

}  // namespace
}  // namespace vm
