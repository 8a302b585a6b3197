/*
 * Checks how UI rectangles are worked out from anchors, pivot, size and offset, then scaled from
 * canvas units to screen pixels. Expected values are computed by hand for two screen shapes, and
 * the same elements are measured on both. Further tests cover nesting, where a parent's rectangle
 * takes the place of the canvas, and the rule that picks the scale.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using vm::Rect;
using vmtest::AddCanvas;
using vmtest::AddRect;
using vmtest::Placement;
using vmtest::RectNear;

// Worked by hand with a 1280x720 reference: at 1280x720 the canvas is the screen; at 2400x1080
// the scale is 1080/720 = 1.5 and the canvas is 1600x720 reference pixels, so anchors spread over
// a wider canvas while sizes and offsets grow by 1.5.
struct PlacementCase {
  const char* what;
  Placement placement;
  Rect at1280x720;
  Rect at2400x1080;
};

TEST(RectTransformTest, PlacesAnchorsPivotAndSizeOnTwoScreens) {
  // The corner case on the first screen: the anchor is at x = 1280, the offset moves it to 1260,
  // and a pivot of 1 puts the right edge there, so x = 1260 - 150 = 1110. On the second, (1600 -
  // 20 - 150) * 1.5 = 2145. Where the anchors are apart, the size is added to the span between
  // them: the bar is 1280 - 40 = 1240 wide.
  const PlacementCase cases[] = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
       {540, 310, 200, 100}, {1050, 465, 300, 150}},
      {"bottom-right corner, inset", {{1, 0}, {1, 0}, {1, 0}, {150, 150}, {-20, 20}},
       {1110, 20, 150, 150}, {2145, 30, 225, 225}},
      {"bar stretched along the top", {{0, 1}, {1, 1}, {0.5f, 1}, {-40, 80}, {0, -10}},
       {20, 630, 1240, 80}, {30, 945, 2340, 120}},
      {"stretched both ways with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -60}, {0, 0}},
       {50, 30, 1180, 660}, {75, 45, 2250, 990}},
      {"off-centre pivot", {{0.25f, 0.5f}, {0.25f, 0.5f}, {0, 1}, {80, 40}, {10, 0}},
       {330, 320, 80, 40}, {615, 480, 120, 60}},
  };
  for (const PlacementCase& c : cases) {
    vm::Engine engine;
    vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
    vm::SceneObject& element = AddRect(canvas, "Element", c.placement);
    {
      vmtest::ScopedScreen screen(1280, 720);
      EXPECT_TRUE(RectNear(element.GetComponent<vm::RectTransform>()->ScreenRect(), c.at1280x720)) << c.what;
    }
    {
      // The element is neither rebuilt nor stepped in between, so its rectangle must follow the
      // current screen size when asked.
      vmtest::ScopedScreen screen(2400, 1080);
      EXPECT_TRUE(RectNear(element.GetComponent<vm::RectTransform>()->ScreenRect(), c.at2400x1080)) << c.what;
    }
  }
}

TEST(RectTransformTest, ChildrenPlaceInsideTheirParentAndPlainObjectsPassItsAreaThrough) {
  vm::Engine engine;
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  vm::SceneObject& corner = AddRect(canvas, "Corner", {{1, 0}, {1, 0}, {1, 0}, {150, 150}, {-20, 20}});
  vm::SceneObject& holder = engine.scene().CreateObject("Holder", &corner.transform());  // no RectTransform
  vm::SceneObject& inset = AddRect(holder, "Inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}});
  auto* rt = inset.GetComponent<vm::RectTransform>();
  {
    vmtest::ScopedScreen screen(1280, 720);
    // The inset fills its parent less 20 in each direction, 10 on each side: 1110 + 10 = 1120 and
    // 150 - 20 = 130.
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {1120, 30, 130, 130}));
    EXPECT_TRUE(RectNear(vm::RectTransform::ScreenAreaOf(holder), {1110, 20, 150, 150}));
  }
  {
    vmtest::ScopedScreen screen(2400, 1080);
    // CanvasRect is in reference pixels: the corner is at 1430 here, the inset at 1440. ScreenRect
    // is the same rectangle times 1.5, so 1440 becomes 2160.
    EXPECT_TRUE(RectNear(rt->CanvasRect(), {1440, 30, 130, 130}));
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {2160, 45, 195, 195}));
  }
}

TEST(RectTransformTest, CanvasScalesByTheShorterSide) {
  struct ScaleCase {
    int width, height;
    vm::Vector2 reference;
    float scale;
  };
  // The scale is the screen's shorter side over the reference's shorter side, whichever axis each
  // lies on: 1080 / 720 = 1.5 and 480 / 720 for the small screen.
  const ScaleCase cases[] = {
      {1280, 720, {1280, 720}, 1.0f},
      {1920, 1080, {1280, 720}, 1.5f},
      {1080, 1920, {1280, 720}, 1.5f},  // portrait: still the shorter sides
      {2400, 1080, {1280, 720}, 1.5f},  // a wider phone: the canvas grows sideways instead
      {800, 480, {1280, 720}, 480.0f / 720.0f},
      {1920, 1080, {720, 1280}, 1.5f},  // a portrait reference on a landscape screen
      {1920, 1080, {0, 0}, 1.0f},       // a broken reference falls back to 1
  };
  for (const ScaleCase& c : cases) {
    vmtest::ScopedScreen screen(c.width, c.height);
    vm::Engine engine;
    auto* canvas = AddCanvas(engine, "Canvas").GetComponent<vm::Canvas>();
    // Changed after the canvas was created, so the scale has to be worked out from the current
    // field.
    canvas->referenceResolution = c.reference;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height;
    // Canvas size times scale gives back the screen: 2400 / 1.5 = 1600 units across.
    EXPECT_FLOAT_EQ(canvas->size().x * c.scale, static_cast<float>(c.width)) << c.width << "x" << c.height;
  }
}

}  // namespace
