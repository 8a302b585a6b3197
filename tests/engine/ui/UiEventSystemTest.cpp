/*
 * Follows pointers from injected input to the UI element that receives them. Buttons built by
 * AddButton write their presses, releases and clicks into one probe log, so the tests check both
 * who was hit and in which order the calls came. A pointer is tied at its press to the element
 * found there, and its later moves and its release go to that element. Input is injected first and
 * handled in the next Frame(), which is why Tap needs two frames.
 */
#include "engine/ui/UiEventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vm::Input;
using vm::Vector2;
using vmtest::AddCanvas;
using vmtest::AddRect;
using vmtest::At;

// The members are built in the order screen, engine, probe: the engine starts with the test's
// screen size, and probe refers to a component in its scene.
class UiEventSystemTest : public testing::Test {
 protected:
  UiEventSystemTest() : probe(*engine.scene().CreateObject("Probe").AddComponent<vmtest::UiProbe>()) {}

  // A button that notes its name when clicked and holds while pressed.
  vm::Button& AddButton(vm::SceneObject& parent, const char* name, vmtest::Placement where) {
    vm::SceneObject& o = AddRect(parent, name, where);
    auto* button = o.AddComponent<vm::Button>();
    button->onClick.push_back(probe.Bind("Note", name));
    // No fixed text is given, so Hold receives the pressed state itself: true on press, false on
    // release.
    button->onPress.push_back(probe.Bind("Hold"));
    return *button;
  }

  void Tap(Vector2 at, int finger = 0) {
    // Down and up get a frame each, so the press is seen as held before the release arrives.
    Input::InjectTouchDown(finger, at);
    Frame();
    Input::InjectTouchUp(finger, at);
    Frame();
  }
  void Frame() { engine.Step(1.0 / 60); }

  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  vmtest::UiProbe& probe;
};

TEST_F(UiEventSystemTest, ClickGoesToTheTopmostOfOverlappingButtonsOnly) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  AddButton(canvas, "lower", At(100, 100, 200, 100));
  AddButton(canvas, "upper", At(250, 100, 200, 100));  // a later sibling: drawn over the lower one
  Tap({280, 150});  // where both overlap
  Tap({120, 150});  // the lower one alone
  Tap({600, 600});  // nothing
  // The buttons span x 100..300 and 250..450, so x 280 lies in both and x 120 in the lower one
  // only. On each tap the release is reported before the click, and the tap at (600, 600) adds
  // nothing.
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "hold:false", "upper", "hold:true", "hold:false", "lower"));
}

TEST_F(UiEventSystemTest, AHigherSortingOrderWinsOverHierarchyOrder) {
  // The canvas with the higher order is created first, so creation order alone would put it
  // underneath.
  vm::SceneObject& top = AddCanvas(engine, "Top", 5);
  vm::SceneObject& bottom = AddCanvas(engine, "Bottom", 0);
  AddButton(top, "on top", At(100, 100, 200, 100));
  vm::SceneObject& panel = AddRect(bottom, "Panel", At(0, 0, 600, 600));
  AddButton(panel, "below", At(100, 100, 200, 100));  // deeper and later, but on the lower layer
  // This asks for the hit before any frame has run, and it stops the test on null because the next
  // line reads the name.
  ASSERT_NE(engine.GetOrCreateModule<vm::UiEventSystem>().ElementAt({150, 150}), nullptr);
  EXPECT_EQ(engine.GetOrCreateModule<vm::UiEventSystem>().ElementAt({150, 150})->name(), "on top");
  Tap({150, 150});
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "hold:false", "on top"));
}

TEST_F(UiEventSystemTest, ANonInteractableButtonEatsThePointer) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  AddButton(canvas, "lower", At(100, 100, 200, 100));
  AddButton(canvas, "locked", At(100, 100, 200, 100)).interactable = false;
  Tap({150, 150});
  // Both buttons cover the same rectangle; the locked one still takes the touch, so the lower one
  // sees neither press nor click.
  EXPECT_THAT(probe.log, IsEmpty());
}

TEST_F(UiEventSystemTest, PressAndReleaseCallOneHandlerWithTrueThenFalse) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  vm::Button& fire = AddButton(canvas, "fire", At(100, 100, 200, 100));
  Input::InjectTouchDown(3, {150, 150});
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("hold:true"));
  EXPECT_TRUE(fire.isPressed());
  Frame();
  // The finger moves but stays within the button, so the press neither ends nor repeats.
  Input::InjectTouchMove(3, {160, 140});
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("hold:true")) << "held while it stays down";
  Input::InjectTouchUp(3, {160, 140});
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "hold:false", "fire"));
  EXPECT_FALSE(fire.isPressed());
}

TEST_F(UiEventSystemTest, LiftingAwayFromTheButtonReleasesWithoutAClick) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  AddButton(canvas, "fire", At(100, 100, 200, 100));
  AddButton(canvas, "other", At(400, 100, 200, 100));
  Input::InjectTouchDown(0, {150, 150});
  Frame();
  Input::InjectTouchMove(0, {450, 150});
  Frame();
  Input::InjectTouchUp(0, {450, 150});  // over another button: neither clicks
  Frame();
  // The press belongs to the first button, so it gets the release, but a click also needs the
  // finger to lift over it. The second button never saw a press and reports nothing.
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "hold:false"));
}

TEST_F(UiEventSystemTest, AHeldButtonThatGoesAwayIsReleased) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  vm::Button& fire = AddButton(canvas, "fire", At(100, 100, 200, 100));
  Input::InjectTouchDown(0, {150, 150});
  Frame();
  fire.object().SetActive(false);
  // There is no Frame() between SetActive(false) and this check: the release has to be reported
  // during the deactivation itself, not at the next step.
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "hold:false"));
  fire.object().SetActive(true);
  // The button is active again and the finger lifts over it, yet the press ended with the
  // deactivation, so neither a second release nor a click may follow.
  Input::InjectTouchUp(0, {150, 150});
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "hold:false")) << "the old finger releases nothing twice";
}

TEST_F(UiEventSystemTest, EachFingerIsRoutedOnItsOwn) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  vm::Button& fire = AddButton(canvas, "fire", At(1000, 100, 200, 200));
  // Without its onPress binding this button logs clicks only, so each hold entry in the log comes
  // from the fire button.
  AddButton(canvas, "reload", At(100, 100, 100, 100)).onPress.clear();
  Input::InjectTouchDown(0, {1100, 200});
  Frame();
  // Finger 1 goes down and up while finger 0 stays down; its release must not end finger 0's
  // press.
  Tap({150, 150}, 1);  // the other thumb, while fire is held
  EXPECT_TRUE(fire.isPressed());
  Input::InjectTouchUp(0, {1100, 200});
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("hold:true", "reload", "hold:false", "fire"));
}

// Tries the four combinations of a CanvasGroup's two flags on a menu laid over a button. With
// blocksRaycasts off the group's button is passed over and the lower one is clicked, whatever
// interactable says. With blocksRaycasts on and interactable off, the upper button still stops the
// touch but does not click, so nobody is clicked.
TEST_F(UiEventSystemTest, CanvasGroupsLetPointersThroughOrRefuseThem) {
  struct GroupCase {
    bool blocksRaycasts;
    bool interactable;
    std::vector<std::string> expected;
  };
  const GroupCase cases[] = {
      {true, true, {"upper"}},
      {false, true, {"lower"}},
      {true, false, {}},
      {false, false, {"lower"}},
  };
  for (const GroupCase& c : cases) {
    // Each case builds its own engine, so that objects and log entries of one case cannot reach
    // the next.
    vm::Engine local;
    auto& localProbe = *local.scene().CreateObject("Probe").AddComponent<vmtest::UiProbe>();
    vm::SceneObject& canvas = AddCanvas(local, "Canvas");
    // This button is a sibling of the menu, outside the group, so the group's flags do not apply
    // to it.
    vm::SceneObject& lower = AddRect(canvas, "lower", At(100, 100, 200, 100));
    lower.AddComponent<vm::Button>()->onClick.push_back(localProbe.Bind("Note", "lower"));
    vm::SceneObject& menu = AddRect(canvas, "Menu", At(0, 0, 1280, 720));
    auto* group = menu.AddComponent<vm::CanvasGroup>();
    group->blocksRaycasts = c.blocksRaycasts;
    group->interactable = c.interactable;
    vm::SceneObject& upper = AddRect(menu, "upper", At(100, 100, 200, 100));
    upper.AddComponent<vm::Button>()->onClick.push_back(localProbe.Bind("Note", "upper"));

    Input::InjectTouchDown(0, {150, 150});
    local.Step(1.0 / 60);
    Input::InjectTouchUp(0, {150, 150});
    local.Step(1.0 / 60);
    EXPECT_EQ(localProbe.log, c.expected) << "blocks " << c.blocksRaycasts << ", interactable " << c.interactable;
  }
}

// A touch control in the game's manner: raw events on an image.
class Stick : public vm::Component, public vm::PointerHandler {
 public:
  std::vector<std::string> events;
  bool catches = true;
  void OnPointerDown(const vm::PointerEvent& e) override { Note("down", e); }
  void OnDrag(const vm::PointerEvent& e) override { Note("drag", e); }
  void OnPointerUp(const vm::PointerEvent& e) override { Note("up", e); }
  bool CatchesPointers() const override { return catches; }

 private:
  void Note(const char* what, const vm::PointerEvent& e) {
    // The casts drop fractions, so tests should use whole coordinates; a press at (100, 100) by
    // finger 2 reads "down 2 at 100,100 moved 0,0".
    events.push_back(std::string(what) + " " + std::to_string(e.fingerId) + " at " + std::to_string(int(e.position.x)) +
                     "," + std::to_string(int(e.position.y)) + " moved " + std::to_string(int(e.delta.x)) + "," +
                     std::to_string(int(e.delta.y)));
  }
};

TEST_F(UiEventSystemTest, PointerHandlersOnARaycastImageFollowTheirFingerEverywhere) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  vm::SceneObject& pad = AddRect(canvas, "Stick", At(0, 0, 300, 300));
  pad.AddComponent<vm::Image>();
  auto* stick = pad.AddComponent<Stick>();
  Input::InjectTouchDown(2, {100, 100});
  Frame();
  Input::InjectTouchMove(2, {500, 120});  // well outside the image: still this finger's stick
  Frame();
  Input::InjectTouchUp(2, {510, 120});
  Frame();
  // Each movement counts from the previous event: 100,100 to 500,120 is 400,20, and lifting at
  // 510,120 adds 10,0. The release carries that last movement itself, without a separate drag.
  EXPECT_THAT(stick->events, ElementsAre("down 2 at 100,100 moved 0,0", "drag 2 at 500,120 moved 400,20",
                                         "up 2 at 510,120 moved 10,0"));

  stick->events.clear();
  // The handler is still there and still willing; only the image stops being a target.
  pad.GetComponent<vm::Image>()->raycastTarget = false;
  Tap({100, 100});
  EXPECT_THAT(stick->events, IsEmpty()) << "without a raycast target the image catches nothing";
}

TEST_F(UiEventSystemTest, AHandlerThatDeclinesPointersLeavesThemToTheButtonBeneath) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  AddButton(canvas, "under", At(0, 0, 300, 300)).onPress.clear();
  vm::SceneObject& pad = AddRect(canvas, "Stick", At(0, 0, 300, 300));  // drawn over the button
  pad.AddComponent<vm::Image>();
  auto* stick = pad.AddComponent<Stick>();
  // The image stays a raycast target here, so it is the handler's refusal that lets the touch fall
  // through to the button.
  stick->catches = false;
  Tap({100, 100});
  EXPECT_THAT(stick->events, IsEmpty());
  EXPECT_THAT(probe.log, ElementsAre("under"));
}

TEST_F(UiEventSystemTest, TheMouseClicksLikeAFinger) {
  vm::SceneObject& canvas = AddCanvas(engine, "Canvas");
  AddButton(canvas, "play", At(100, 100, 200, 100)).onPress.clear();
  Input::InjectMousePosition({150, 150});
  Input::InjectMouseButton(0, true);
  Frame();
  // The mouse is tracked under its own pointer id, kept apart from finger numbers.
  EXPECT_TRUE(engine.GetOrCreateModule<vm::UiEventSystem>().IsPointerHeld(vm::kMousePointerId));
  Input::InjectMouseButton(0, false);
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("play"));
}

}  // namespace
