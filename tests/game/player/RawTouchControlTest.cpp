/*
 * Injects touches, steps the engine and checks which handlers a control hears, in what order and
 * for which finger. The fixture lays a Recorder over the left half of the screen, and its log is
 * compared as one string, so a missing, extra or misplaced call shows up. Each test injects first,
 * steps a frame, then reads. The last test turns to the numbers themselves: when a finger lifts,
 * controls that watch a higher one must count down to keep hold of theirs.
 */
#include "game/player/RawTouchControl.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/player/FingerRenumbering.h"
#include "tests/engine/ui/UiScene.h"

namespace vaultmire {
namespace {

using vm::Input;

// Writes each handler it hears as a letter, with the finger: "b1" began on the area, "B1" anywhere.
class Recorder : public RawTouchControl {
 public:
  std::string log;
  void OnNoTouches() override { log += "n "; }
  void OnTouchBegan() override { Add('b'); }
  void OnTouchEnded() override { Add('e'); }
  void OnTouchMoved() override { Add('m'); }
  void OnTouchBeganAnywhere() override { Add('B'); }
  void OnTouchEndedAnywhere() override { Add('E'); }
  void OnTouchMovedAnywhere() override { Add('M'); }

 private:
  void Add(char c) { log += std::string(1, c) + std::to_string(currTouch) + " "; }
};

class RawTouchControlTest : public testing::Test {
 protected:
  RawTouchControlTest() {
    vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
    rec = vmtest::AddRect(canvas, "Area", vmtest::At(0, 0, 640, 720)).AddComponent<Recorder>();
    Frame();
    // A frame without fingers logs "n ", so the set-up frame's entry is cleared and each test
    // starts from an empty log.
    rec->log.clear();
  }
  void Frame() { engine.Step(1.0 / 60); }

  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  Recorder* rec = nullptr;
};

TEST_F(RawTouchControlTest, AreaHandlersOnlyForTouchesOnItAnywhereHandlersForAll) {
  Input::InjectTouchDown(2, {100, 100});
  Input::InjectTouchDown(5, {900, 100});
  Frame();
  // x = 900 lies beyond the 640 wide area, so finger 5 gets the anywhere letter alone. For finger
  // 2 the area handler comes before the anywhere one.
  EXPECT_EQ(rec->log, "b2 B2 B5 ");
  EXPECT_EQ(rec->watchedFinger, 2);
  rec->log.clear();
  Input::InjectTouchMove(5, {200, 100});  // moved onto the area
  Input::InjectTouchUp(2, {100, 100});
  Frame();
  // Finger 5 began off the area yet logs m5: the area's move handler goes by where the finger is
  // now, not where it began.
  EXPECT_EQ(rec->log, "e2 E2 m5 M5 ");
  rec->log.clear();
  Input::InjectTouchUp(5, {200, 100});
  Frame();
  // The frame of the lift still has a touch to report; "n " comes with the next one.
  Frame();
  EXPECT_EQ(rec->log, "e5 E5 n ");
}

TEST_F(RawTouchControlTest, ManagerLowersOnlyTheWatchersAboveTheLiftedFinger) {
  FingerRenumbering* manager = engine.scene().Find("Canvas/Area")->AddComponent<FingerRenumbering>();
  vm::SceneObject& canvas = *engine.scene().Find("Canvas");
  RawTouchControl* above = vmtest::AddRect(canvas, "A", vmtest::At(1200, 600, 10, 10)).AddComponent<RawTouchControl>();
  RawTouchControl* below = vmtest::AddRect(canvas, "B", vmtest::At(1200, 600, 10, 10)).AddComponent<RawTouchControl>();
  // Finger 1 will lift, so 3 becomes 2 while 0 stays. Both controls sit far from the touch at
  // (100, 100), so their own area does not hear it.
  above->watchedFinger = 3;
  below->watchedFinger = 0;
  manager->managedControls = {above, below};
  Input::InjectTouchDown(1, {100, 100});
  Frame();
  Input::InjectTouchUp(1, {100, 100});
  Frame();
  EXPECT_EQ(above->watchedFinger, 2);
  EXPECT_EQ(below->watchedFinger, 0);
}

}  // namespace
}  // namespace vaultmire
