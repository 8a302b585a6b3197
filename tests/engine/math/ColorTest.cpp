#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(Color, LerpBlendsEveryChannelAndClampsT) {
  EXPECT_EQ(Lerp(Color::black, Color::white, 0.5f), Color::grey);
  // Alpha blends too: a quarter of the way from clear to white.
  EXPECT_EQ(Lerp(Color::clear, Color::white, 0.25f), (Color{0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(Lerp(Color::clear, Color::red, 2.0f), Color::red);
  EXPECT_EQ(Lerp(Color::clear, Color::red, -1.0f), Color::clear);
  EXPECT_EQ(Lerp(Color::red, Color::green, 0.5f), (Color{0.5f, 0.5f, 0.0f, 1.0f}));
}

TEST(Color, EqualityComparesAllFourChannels) {
  EXPECT_EQ((Color{1, 0, 0, 1}), Color::red);
  EXPECT_NE((Color{1, 0, 0, 0.5f}), Color::red);
  EXPECT_NE(Color::yellow, Color::white);
  EXPECT_NE(Color::black, Color::clear);
}

}  // namespace
}  // namespace vm
