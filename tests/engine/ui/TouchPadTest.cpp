/*
 * Checks how a vm::TouchPad picks one finger and turns its movement into scaled deltas. Each delta
 * leaves the pad by two routes: the bound onAxisX and onAxisY methods, which write to the probe's
 * log, and the moved event, which the Listener records. Touches are injected first and take effect
 * in the next Frame(), so several injected together count as one frame's input.
 */
#include "engine/ui/TouchPad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vm::Input;

struct Listener {
  std::vector<vm::Vector2> deltas;
  void On(vm::Vector2 d) { deltas.push_back(d); }
};

// The look pad covers the right half of a 1280x720 screen, at sensitivity 2.
class TouchPadTest : public testing::Test {
 protected:
  TouchPadTest() : probe(*engine.scene().CreateObject("Probe").AddComponent<vmtest::UiProbe>()) {
    vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
    // The anchors run from (0.5, 0) to (1, 1) with no extra size, so the pad spans x 640..1280
    // over the full height.
    pad = vmtest::AddRect(canvas, "Look", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<vm::TouchPad>();
    pad->sensitivity = 2;
    pad->onAxisX.push_back(probe.Bind("AxisX"));
    pad->onAxisY.push_back(probe.Bind("AxisY"));
    pad->moved.Subscribe(vm::Event<vm::Vector2>::Handler::Bind<&Listener::On>(listener));
  }
  void Frame() { engine.Step(1.0 / 60); }

  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  vmtest::UiProbe& probe;
  vm::TouchPad* pad = nullptr;
  Listener listener;
};

TEST_F(TouchPadTest, DeliversScaledDeltasOfTheFingerThatBeganInside) {
  Input::InjectTouchDown(0, {200, 300});  // the movement stick's thumb, on the left
  Input::InjectTouchDown(1, {900, 300});
  Frame();
  EXPECT_EQ(pad->fingerId(), 1);
  Input::InjectTouchMove(0, {800, 300});  // wanders into the pad: not its finger
  Input::InjectTouchMove(1, {910, 295});
  Frame();
  Frame();  // finger 1 rests: nothing to deliver
  Input::InjectTouchMove(1, {400, 295});  // out of the pad, still followed
  Frame();
  // Finger 1 moves by (10, -5), doubled to (20, -10), then by -510 in x, doubled to -1020. An axis
  // without movement still reports 0 when the other one moved, but the resting frame reports
  // nothing.
  EXPECT_THAT(probe.log, ElementsAre("x:20", "y:-10", "x:-1020", "y:0"));
  EXPECT_THAT(listener.deltas, ElementsAre(vm::Vector2(20, -10), vm::Vector2(-1020, 0)));
}

TEST_F(TouchPadTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  Input::InjectTouchDown(1, {900, 300});
  Frame();
  Input::InjectTouchDown(2, {1000, 300});
  Frame();
  Input::InjectTouchMove(2, {1010, 300});
  Input::InjectTouchUp(1, {905, 300});  // its last movement still counts
  Frame();
  // Finger 1 moved 5 in its last frame, giving 10; finger 2's own 10 would have given 20.
  EXPECT_THAT(probe.log, ElementsAre("x:10", "y:0"));
  EXPECT_FALSE(pad->isTouched());

  Input::InjectTouchMove(2, {1020, 300});  // began while the pad was taken: stays ignored
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("x:10", "y:0"));
  Input::InjectTouchDown(3, {700, 100});
  Frame();
  Input::InjectTouchMove(3, {701, 103});
  Frame();
  EXPECT_THAT(probe.log, ElementsAre("x:10", "y:0", "x:2", "y:6"));
}

TEST_F(TouchPadTest, AFingerThatBeganOutsideNeverDrivesIt) {
  Input::InjectTouchDown(0, {100, 100});
  Frame();
  Input::InjectTouchMove(0, {900, 100});
  Frame();
  // The second move lies wholly inside the pad, so a pad that adopted fingers as they entered
  // would report here.
  Input::InjectTouchMove(0, {950, 100});
  Frame();
  EXPECT_THAT(probe.log, IsEmpty());
  EXPECT_FALSE(pad->isTouched());
}

TEST_F(TouchPadTest, WithIgnoreControlsAFingerOnAButtonOverItIsNotTaken) {
  // Fire covers x 1100..1250 and y 40..190, inside the pad's half and added after the pad.
  vm::SceneObject& fire = vmtest::AddRect(*engine.scene().Find("Canvas"), "Fire", vmtest::At(1100, 40, 150, 150));
  fire.AddComponent<vm::Image>();
  fire.AddComponent<vm::Button>();
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore ? "ignoring controls" : "reading every finger");
    pad->ignoreControls = ignore;
    probe.log.clear();
    Input::InjectTouchDown(0, {1150, 100});
    Frame();
    Input::InjectTouchDown(1, {900, 300});
    Frame();
    Input::InjectTouchMove(0, {1160, 100});
    Input::InjectTouchMove(1, {903, 300});
    Frame();
    // Without ignoreControls the pad keeps finger 0, which came first: 10 * 2 = 20. With it finger
    // 0 belongs to the button and finger 1 drives the pad: 3 * 2 = 6.
    EXPECT_THAT(probe.log, ElementsAre(ignore ? "x:6" : "x:20", "y:0"));
    Input::InjectTouchUp(0, {1160, 100});
    Input::InjectTouchUp(1, {903, 300});
    // Both fingers must be gone before the next pass presses the same ids again.
    Frame();
    Frame();
  }
}

}  // namespace
