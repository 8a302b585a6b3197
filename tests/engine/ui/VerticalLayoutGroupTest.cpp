#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using vm::Rect;
using vmtest::AddRect;
using vmtest::RectNear;

// A 300x400 group whose bottom-left corner is at (100, 100), so its top edge is at y = 500; padding
// left 10, right 20, top 30, bottom 40, spacing 5. Children: A 100x50, B 200x60, C 50x40, with
// pivots that differ so the layout cannot lean on any one of them.
class VerticalLayoutGroupTest : public testing::Test {
 protected:
  VerticalLayoutGroupTest() {
    vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
    vm::SceneObject& list = AddRect(canvas, "List", vmtest::At(100, 100, 300, 400));
    group = list.AddComponent<vm::VerticalLayoutGroup>();
    group->paddingLeft = 10;
    group->paddingRight = 20;
    group->paddingTop = 30;
    group->paddingBottom = 40;
    group->spacing = 5;
    a = &AddRect(list, "A", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {7, 7}});
    b = &AddRect(list, "B", {{0, 0}, {1, 1}, {0, 0}, {200, 60}, {0, 0}});
    c = &AddRect(list, "C", {{1, 1}, {1, 1}, {1, 1}, {50, 40}, {-3, 9}});
  }
  static Rect ScreenRect(const vm::SceneObject* o) { return o->GetComponent<vm::RectTransform>()->ScreenRect(); }
  void Frame() { engine.Step(1.0 / 60); }

  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  vm::VerticalLayoutGroup* group = nullptr;
  vm::SceneObject* a = nullptr;
  vm::SceneObject* b = nullptr;
  vm::SceneObject* c = nullptr;
};

TEST_F(VerticalLayoutGroupTest, StacksThreeChildrenInsideThePaddingWithSpacing) {
  struct AlignmentCase {
    vm::Alignment alignment;
    Rect a, b, c;
  };
  const AlignmentCase cases[] = {
      // Tops at 30, 85 and 150 below the group's top edge.
      {vm::Alignment::UpperLeft, {110, 420, 100, 50}, {110, 355, 200, 60}, {110, 310, 50, 40}},
      // The 160-high stack centred in the 330 inside the padding: first top at 115.
      {vm::Alignment::MiddleCenter, {195, 335, 100, 50}, {145, 270, 200, 60}, {220, 225, 50, 40}},
      // Last bottom on the bottom padding, each child against the right padding.
      {vm::Alignment::LowerRight, {280, 250, 100, 50}, {180, 185, 200, 60}, {330, 140, 50, 40}},
  };
  for (const AlignmentCase& k : cases) {
    group->childAlignment = k.alignment;
    group->Rebuild();
    EXPECT_TRUE(RectNear(ScreenRect(a), k.a)) << static_cast<int>(k.alignment);
    EXPECT_TRUE(RectNear(ScreenRect(b), k.b)) << static_cast<int>(k.alignment);
    EXPECT_TRUE(RectNear(ScreenRect(c), k.c)) << static_cast<int>(k.alignment);
  }
}

TEST_F(VerticalLayoutGroupTest, LaysOutAgainWhenItsChildrenChange) {
  Frame();
  b->SetActive(false);
  Frame();
  EXPECT_TRUE(RectNear(ScreenRect(c), {110, 375, 50, 40})) << "C moves up into B's place";

  b->SetActive(true);
  a->GetComponent<vm::RectTransform>()->sizeDelta.y = 80;
  Frame();
  EXPECT_TRUE(RectNear(ScreenRect(b), {110, 325, 200, 60}));
  EXPECT_TRUE(RectNear(ScreenRect(c), {110, 280, 50, 40}));

  vm::SceneObject& d = AddRect(*a->parentObject(), "D", vmtest::At(0, 0, 10, 10));
  Frame();
  EXPECT_TRUE(RectNear(ScreenRect(&d), {110, 265, 10, 10})) << "a new child joins the end";
}

TEST_F(VerticalLayoutGroupTest, ControllingWidthStretchesChildrenAcrossThePadding) {
  group->childControlWidth = true;
  group->Rebuild();
  EXPECT_TRUE(RectNear(ScreenRect(a), {110, 420, 270, 50}));
  EXPECT_TRUE(RectNear(ScreenRect(c), {110, 310, 270, 40}));
}

// The group laid out when it was enabled, before its children were added; a finger going down on
// the first frame, before any late pass, must still find a child where the layout puts it.
TEST_F(VerticalLayoutGroupTest, TheFirstFramesPointerFindsAChildWhereTheLayoutPutsIt) {
  c->AddComponent<vm::Button>();
  vm::Input::InjectTouchDown(0, {135, 330});  // the middle of C's place: {110, 310, 50, 40}
  Frame();
  EXPECT_TRUE(engine.GetOrCreateModule<vm::UiEventSystem>().IsPointerHeld(0));
  EXPECT_TRUE(engine.GetOrCreateModule<vm::LayoutQueue>().empty()) << "steady frames check nothing twice";
  vm::Input::InjectTouchUp(0, {135, 330});
  Frame();
}

}  // namespace
