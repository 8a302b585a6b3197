/*
 * Checks what log captures see, how warnings and errors are counted, and what reaches stderr. The
 * echo switch and the counters are shared by the whole process, so each test turns the echo back
 * on and the counting test resets before it starts.
 */
#include "engine/io/Log.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(LogTest, CapturesNestAndEachSeesOnlyWhatWasWrittenWhileItLived) {
  Log::SetEchoToStderr(false);
  LogCapture outer;
  Log::Info("before inner");
  {
    LogCapture inner;
    Log::Warning("during inner");
    EXPECT_EQ(inner.lines().size(), 1u);
    EXPECT_TRUE(inner.Contains("during"));
    EXPECT_FALSE(inner.Contains("before"));
  }
  Log::Error("after inner");
  Log::SetEchoToStderr(true);

  // The inner capture does not take its line away from the outer one, which holds before, during
  // and after. ASSERT stops here because the next checks index into the list.
  ASSERT_EQ(outer.lines().size(), 3u);
  EXPECT_EQ(outer.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(outer.lines()[1].text, "during inner");
  EXPECT_EQ(outer.Count(LogLevel::Info), 1);
  EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
  EXPECT_EQ(outer.Count(LogLevel::Error), 1);
}

TEST(LogTest, CountsWarningsAndErrorsUntilReset) {
  Log::SetEchoToStderr(false);
  Log::ResetCounts();
  Log::Info("i");
  Log::Warning("w1");
  Log::Warning("w2");
  Log::Error("e");
  Log::SetEchoToStderr(true);
  EXPECT_EQ(Log::warningCount(), 2);
  EXPECT_EQ(Log::errorCount(), 1);
  Log::ResetCounts();
  EXPECT_EQ(Log::warningCount(), 0);
  EXPECT_EQ(Log::errorCount(), 0);
}

TEST(LogTest, EchoesLevelTaggedLinesToStderrUnlessSilenced) {
  testing::internal::CaptureStderr();
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  // Only the echo stops; the three earlier lines must already be in the captured text.
  Log::SetEchoToStderr(false);
  Log::Error("hidden");
  Log::SetEchoToStderr(true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] one\n[warning] two\n[error] three\n");
}

}  // namespace
}  // namespace vm
