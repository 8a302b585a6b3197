/*
 * Checks the step from window points, counted down from the top left, to drawable pixels, counted
 * up from the bottom: first the scale of each axis, then the point that scale gives.
 */
#include "app/ScreenPoint.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiScene.h"

namespace {

using vaultmire::PixelsPerPoint;
using vaultmire::ScreenPoint;

TEST(ScreenPoint, PixelsPerPointIsTheDrawablesShareOfTheWindow) {
  struct Case {
    int windowW, windowH, drawableW, drawableH;
    vm::Vector2 expected;
  };
  // The axes scale apart: 1000x500 drawing 1500x1000 gives 1.5 and 2. A window or drawable of size
  // zero gives one pixel a point.
  for (const Case c : {Case{1280, 720, 1280, 720, {1, 1}}, Case{1280, 720, 2560, 1440, {2, 2}},
                       Case{1000, 500, 1500, 1000, {1.5f, 2}}, Case{0, 0, 2560, 1440, {1, 1}},
                       Case{1280, 720, 0, 0, {1, 1}}}) {
    EXPECT_EQ(PixelsPerPoint(c.windowW, c.windowH, c.drawableW, c.drawableH), c.expected)
        << c.windowW << "x" << c.windowH << " drawing " << c.drawableW << "x" << c.drawableH;
  }
}

TEST(ScreenPoint, WindowPointsBecomeDrawablePixelsYUp) {
  vmtest::ScopedScreen screen{2560, 1440};  // the drawable of a 1280x720-point window
  EXPECT_EQ(ScreenPoint(0, 0, {2, 2}), vm::Vector2(0, 1440)) << "top left";
  EXPECT_EQ(ScreenPoint(1280, 720, {2, 2}), vm::Vector2(2560, 0)) << "bottom right";
  EXPECT_EQ(ScreenPoint(100, 20), vm::Vector2(100, 1420)) << "one pixel a point";
}

}  // namespace
