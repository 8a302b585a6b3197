/*
 * Checks the trace file, which holds one JSON object per line, and the path by which log lines
 * reach it. The trace and its clock are process-wide, so a test opens the trace, writes, and
 * usually closes it before reading the file, and TearDown clears both. Expected lines are compared
 * as exact text where key order matters and as parsed JSON elsewhere.
 */
#include "engine/io/Trace.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/Log.h"
#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using nlohmann::ordered_json;

void TestClock(double& gameTime, std::int64_t& frame) {
  // 1.5 is exact in binary, so it prints the same way everywhere.
  gameTime = 1.5;
  frame = 42;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::istringstream in(io_test::TempFolder::ReadBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TraceTest : public testing::Test {
 protected:
  void TearDown() override {
    Trace::Close();
    // Without this the next test would inherit TestClock, and the ones that expect time 0 and
    // frame 0 would fail.
    Trace::SetClock(nullptr);
  }
  io_test::TempFolder folder;
  std::filesystem::path file = folder / "run.trace";
};

TEST_F(TraceTest, WritesOneCompactObjectPerLineWithClockAndEventFirst) {
  Trace::SetClock(TestClock);
  ASSERT_TRUE(Trace::Open(file.string()));
  // 1 << 40 is 1099511627776, too large for 32 bits, so a narrowed integer would show.
  Trace::Write("shot",
               {{"weapon", "pistol"}, {"ammo", 7}, {"hit", true}, {"range", 2.5}, {"big", std::int64_t{1} << 40}});
  Trace::Write("quit");
  Trace::Close();

  std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  // An exact text match also fixes the key order and the absence of spaces.
  EXPECT_EQ(lines[0], R"({"t":1.5,"frame":42,"event":"shot","weapon":"pistol","ammo":7,"hit":true,"range":2.5,)"
                      R"("big":1099511627776})");
  EXPECT_EQ(lines[1], R"({"t":1.5,"frame":42,"event":"quit"})");
}

TEST_F(TraceTest, EscapesStringsSoEveryLineParses) {
  ASSERT_TRUE(Trace::Open(file.string()));
  const std::string awkward = "quote\" backslash\\ newline\n tab\t bell\x07 {\"json\":1}";
  // The bytes ff and fe never occur in UTF-8. The line must still parse and the value stay a
  // string; what replaces them is left open.
  Trace::Write("text", {{"value", awkward}, {"broken", std::string("bad \xff\xfe utf8")}});
  Trace::Close();

  std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  ordered_json line = ordered_json::parse(lines[0]);
  EXPECT_EQ(line.begin().key(), "t");
  EXPECT_EQ(line["t"], 0.0);  // no clock set
  EXPECT_EQ(line["frame"], 0);
  EXPECT_EQ(line["value"], awkward);
  EXPECT_TRUE(line["broken"].is_string());
}

TEST_F(TraceTest, FieldsCannotOverwriteTheFixedKeys) {
  ASSERT_TRUE(Trace::Open(file.string()));
  // The caller's "fake" and 99 must lose to the event name and the frame, which is 0 without a
  // clock.
  Trace::Write("real", {{"event", "fake"}, {"frame", 99}});
  Trace::Close();
  ordered_json line = ordered_json::parse(Lines(file).at(0));
  EXPECT_EQ(line["event"], "real");
  EXPECT_EQ(line["frame"], 0);
}

TEST_F(TraceTest, EachLineIsOnDiskAsSoonAsItIsWrittenAndNothingAfterClose) {
  ASSERT_TRUE(Trace::Open(file.string()));
  Trace::Write("first");
  // Reading before Close shows that the line was flushed, so a crash would not lose it.
  EXPECT_EQ(Lines(file).size(), 1u);
  Trace::Close();
  EXPECT_FALSE(Trace::IsOpen());
  Trace::Write("ignored");
  EXPECT_EQ(Lines(file).size(), 1u);
}

TEST_F(TraceTest, OpenTruncatesAnOldTraceAndFailsOnAnUnwritablePath) {
  io_test::TempFolder::WriteBytes(file, "old line\n");
  ASSERT_TRUE(Trace::Open(file.string()));
  Trace::Close();
  // Opening alone empties the old file, even when nothing is written.
  EXPECT_EQ(io_test::TempFolder::ReadBytes(file), "");

  Status status = Trace::Open((folder / "missing" / "run.trace").string());
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().find("missing"), std::string::npos);
  EXPECT_FALSE(Trace::IsOpen());
}

TEST_F(TraceTest, LogLinesAreTracedWithLevelAndText) {
  ASSERT_TRUE(Trace::Open(file.string()));
  // Silencing stderr must not silence the trace.
  Log::SetEchoToStderr(false);
  Log::Info("loaded");
  Log::Warning("slow frame");
  Log::Error("lost file");
  Log::SetEchoToStderr(true);
  Trace::Close();

  std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  const char* levels[] = {"info", "warning", "error"};
  const char* texts[] = {"loaded", "slow frame", "lost file"};
  for (int i = 0; i < 3; ++i) {
    ordered_json line = ordered_json::parse(lines[i]);
    EXPECT_EQ(line["event"], "log");
    EXPECT_EQ(line["level"], levels[i]);
    EXPECT_EQ(line["text"], texts[i]);
  }
}

}  // namespace
}  // namespace vm
