// The on-screen controls of the level interface show while fingers play and hide for keys, a
// gamepad or a captured mouse, unless the setting pins them; hidden, they still take presses.

#include "game/player/TouchControlsDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameFixture.h"

namespace {

using vaultmire::TouchControlsDisplay;
using vm::InputKind;

TEST(TouchControlsDisplayRule, FingersShowAndEverythingElseHidesUnlessPinned) {
  struct Case {
    InputKind last;
    const char* setting;
    bool shown;
  };
  // With no input yet the controls show. An empty or unknown setting acts as "auto", so a captured
  // mouse under "nonsense" still hides them, while "shown" and "hidden" override the last input
  // whatever it was.
  const Case cases[] = {
      {InputKind::None, "auto", true},           {InputKind::Touch, "auto", true},
      {InputKind::Keyboard, "auto", false},      {InputKind::Gamepad, "auto", false},
      {InputKind::CapturedMouse, "auto", false}, {InputKind::Keyboard, "", false},
      {InputKind::Keyboard, "shown", true},      {InputKind::Touch, "hidden", false},
      {InputKind::None, "hidden", false},        {InputKind::CapturedMouse, "nonsense", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(static_cast<int>(c.last)));
    EXPECT_EQ(TouchControlsDisplay::Wanted(c.last, c.setting), c.shown);
  }
}

class LevelTouchControls : public ::testing::Test, public vaultmire::test::GameFixture {
 protected:
  void SetUp() override {
    // The root is set before OpenDefault, which takes no path of its own. The folder is new for
    // each test, so a setting pinned in one test does not reach another.
    vm::DataDir::SetRoot(data_.path().string());
    vm::Settings::OpenDefault();
  }
  void TearDown() override {
    // Settings close while their folder still exists: data_ is a member and goes only after
    // TearDown.
    vm::Settings::Close();
    vm::DataDir::ResetForTests();
  }
  void Load() {
    ASSERT_TRUE(engine.scenes().LoadSceneNow(VAULTMIRE_TEST_DATA "/game/arena.json").ok());
    Frames(2);
    vm::SceneObject* canvas = engine.scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Looked up again on each call, since loading replaces the scene and the component with it.
    display_ = canvas->GetComponent<TouchControlsDisplay>();
    ASSERT_NE(display_, nullptr);
  }
  float Alpha(const char* control) {
    vm::SceneObject* o = engine.scene().Find(control);
    // -1 matches neither 0 nor 1, so a control missing from the level fails the check instead of
    // passing as hidden.
    return o ? vm::CanvasGroup::For(*o).alpha : -1;
  }
  vm::io_test::TempFolder data_;
  TouchControlsDisplay* display_ = nullptr;
};

TEST_F(LevelTouchControls, KeysHideTheStickAndButtonsAndAFingerBringsThemBack) {
  Load();
  ASSERT_EQ(Alpha("FireRight"), 1.0f) << "before any input they show";
  // Stands in for a real key press; the display follows on the next frame, hence the step before
  // reading alpha.
  vm::Input::NoteInputKind(InputKind::Keyboard);
  Frames(1);
  for (const char* control : {"MovementStick", "Knob", "FireRight", "Grenade", "ReloadButton", "AKZoom", "NextWep"})
    EXPECT_EQ(Alpha(control), 0.0f) << control;
  EXPECT_EQ(Alpha("PauseButton"), 1.0f) << "the pause button and the HUD's read-outs stay";
  EXPECT_EQ(Alpha("bar"), 1.0f);

  // Hidden, the fire button still takes the desktop's finger.
  vm::SceneObject* fire = engine.scene().Find("FireRight");
  // The press is aimed at the centre of the button's own screen area, so it still lands if the
  // layout moves.
  const vm::Vector2 at = vm::RectTransform::ScreenAreaOf(*fire).center();
  vm::Input::InjectTouchDown(40, at);
  Frames(1);
  EXPECT_TRUE(fire->GetComponent<vm::Button>()->isPressed());
  vm::Input::InjectTouchUp(40, at);

  vm::Input::NoteInputKind(InputKind::Touch);
  Frames(1);
  EXPECT_EQ(Alpha("FireRight"), 1.0f);
  EXPECT_EQ(Alpha("Knob"), 1.0f);
}

TEST_F(LevelTouchControls, TheSettingPinsThemEitherWay) {
  for (const char* pinned : {"shown", "hidden"}) {
    SCOPED_TRACE(pinned);
    // Written before the load, so the level comes up with the setting in place; the second pass
    // overwrites the first one's value.
    vm::Settings::SetString(TouchControlsDisplay::kSettingKey, pinned);
    Load();
    const float expected = std::string(pinned) == "shown" ? 1.0f : 0.0f;
    // Each pin meets a kind that "auto" would treat the other way: Touch against "hidden",
    // Keyboard and CapturedMouse against "shown".
    for (InputKind kind : {InputKind::Touch, InputKind::Keyboard, InputKind::CapturedMouse}) {
      vm::Input::NoteInputKind(kind);
      Frames(1);
      EXPECT_EQ(Alpha("FireRight"), expected);
    }
  }
}

}  // namespace
