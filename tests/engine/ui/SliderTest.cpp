/*
 * Drives a vm::Slider in a scene stepped by hand: the tests call the slider, set its fields or
 * inject touches, then check its value, the probe's log or both. The fixture binds onValueChanged
 * to the probe, so each report becomes one "value:" entry in order. An injected touch is followed
 * by Frame() before anything is checked, because the engine step is what carries it to the slider.
 */
#include "engine/ui/Slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SliderTest : public testing::Test {
 protected:
  SliderTest() : probe(*engine.scene().CreateObject("Probe").AddComponent<vmtest::UiProbe>()) {
    vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
    slider = vmtest::AddRect(canvas, "Volume", vmtest::At(440, 300, 400, 40)).AddComponent<vm::Slider>();
    slider->onValueChanged.push_back(probe.Bind("Value"));
  }
  void Frame() { engine.Step(1.0 / 60); }

  // Member order matters: the screen is set before the engine is built and restored after it is
  // gone, and probe refers into the engine's scene.
  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  vmtest::UiProbe& probe;
  vm::Slider* slider = nullptr;
};

TEST_F(SliderTest, SetValueClampsRoundsAndReportsOnlyChanges) {
  struct ValueCase {
    float minValue, maxValue;
    bool wholeNumbers;
    float start, set;
    float expected;
    bool reported;
  };
  const ValueCase cases[] = {
      {0, 1, false, 0.5f, 0.25f, 0.25f, true},
      {0, 1, false, 0.5f, 1.5f, 1.0f, true},
      {0, 1, false, 0.5f, -3.0f, 0.0f, true},
      {0, 1, false, 1.0f, 7.0f, 1.0f, false},  // clamped onto the value it had
      {0, 1, false, 0.5f, 0.5f, 0.5f, false},
      {0, 1, false, 0.5f, NAN, 0.5f, false},
      {0, 10, true, 0, 3.4f, 3.0f, true},
      {0, 10, true, 0, 3.6f, 4.0f, true},
      {0, 10, true, 4, 4.2f, 4.0f, false},  // rounds back onto the value it had
      {0, 10, true, 0, 12.0f, 10.0f, true},
      {-5, 5, true, 0, -7.2f, -5.0f, true},
  };
  for (const ValueCase& c : cases) {
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.wholeNumbers;
    // The start value is set after the limits and the log is emptied after it, so the log can only
    // hold what SetValue(c.set) reports.
    slider->SetValueWithoutNotify(c.start);
    probe.log.clear();
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value, c.expected) << "set " << c.set << " from " << c.start;
    EXPECT_EQ(probe.log.size(), c.reported ? 1u : 0u) << "set " << c.set << " from " << c.start;
  }
}

TEST_F(SliderTest, TheHandlerGetsTheNewValueFromCodeAndFromDragging) {
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(7);
  // The slider spans x 440..840; 560 is 30% along.
  vm::Input::InjectTouchDown(0, {560, 320});
  // The press alone moves the value: (560 - 440) / 400 = 0.3, which is 3 on 0..10.
  Frame();
  vm::Input::InjectTouchMove(0, {940, 330});  // past the right end
  Frame();
  vm::Input::InjectTouchMove(0, {300, 500});  // past the left end, and off the slider
  Frame();
  vm::Input::InjectTouchUp(0, {300, 500});
  Frame();
  // Lifting where the last move ended adds no fifth entry.
  EXPECT_THAT(probe.log, ElementsAre("value:7", "value:3", "value:10", "value:0"));
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresDragging) {
  slider->interactable = false;
  vm::Input::InjectTouchDown(0, {700, 320});
  Frame();
  // x 700 is 65% along, so an accepted press would have moved the value off 0.
  EXPECT_FLOAT_EQ(slider->value, 0);
  EXPECT_THAT(probe.log, IsEmpty());
}

TEST_F(SliderTest, AValueFromTheSceneFileIsBroughtIntoRangeSilently) {
  engine.scene().BeginBuild();
  auto* loaded = engine.scene().CreateObject("Loaded").AddComponent<vm::Slider>();
  loaded->minValue = 1;
  loaded->maxValue = 5;
  loaded->wholeNumbers = true;
  // This writes the field directly, past SetValue, so the end of the build has to bring 9.7 down
  // to 5.
  loaded->value = 9.7f;
  engine.scene().EndBuild();
  EXPECT_FLOAT_EQ(loaded->value, 5);
}

}  // namespace
