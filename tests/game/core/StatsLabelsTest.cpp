/*
 * Checks the text that the stats labels show for a level's time and for shooting accuracy, both
 * written into a string the caller passes in.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/StatsLabels.h"

using vaultmire::FormatAccuracy;
using vaultmire::FormatLevelTime;

// Part seconds are cut off, so 59.9 reads 0:59 and not 1:00, and a negative time reads as zero.
TEST(StatsLabels, TimeReadsMinutesAndTwoDigitSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{59.9f, "0:59"}, {600.0f, "10:00"}, {125.0f, "2:05"}, {0.0f, "0:00"}, {3599.5f, "59:59"}, {-1.0f, "0:00"}};
  std::string out = "left over from before";
  for (const auto& c : cases) {
    FormatLevelTime(c.seconds, out);
    EXPECT_EQ(out, c.text) << c.seconds << " s";
  }
}

// 3 of 7 is 42.86 and reads 42. Zero shots must not lead to a division by zero.
TEST(StatsLabels, AccuracyTruncatesAndReadsZeroWithoutShots) {
  const struct {
    int hit, fired;
    const char* text;
  } cases[] = {{3, 7, "42 %"}, {0, 0, "0 %"}, {0, 5, "0 %"}, {5, 5, "100 %"}, {2, 3, "66 %"}};
  std::string out;
  for (const auto& c : cases) {
    FormatAccuracy(c.hit, c.fired, out);
    EXPECT_EQ(out, c.text) << c.hit << " of " << c.fired;
  }
}

TEST(StatsLabels, ALabelKeepsItsBufferWhenRefilled) {
  std::string out;
  FormatLevelTime(600.0f, out);
  const char* buffer = out.data();
  FormatLevelTime(61.0f, out);
  EXPECT_EQ(out, "1:01");
  EXPECT_EQ(out.data(), buffer);
}
