/*
 * Puts injected touches on the shipped movement stick and checks the three places where its state
 * shows: the knob's anchored position, the static deltaVec and the virtual axes. A touch goes down
 * on the resting knob, moves, and is released, with a frame stepped after each injection so that
 * the stick sees it. Letting go, or hiding the stick, must bring all three back to zero.
 */
#include "game/player/MovementStick.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/player/TouchScene.h"

namespace vaultmire {
namespace {

using vm::Input;
using vm::Vector2;

constexpr Vector2 kRest{200, 190};  // the shipped knob's centre on a 1280x720 screen
const char* const kKnob = "Canvas/MovementStick/Knob";

class MovementStickTest : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can look up objects
  // without checking the load again.
  void SetUp() override { ASSERT_TRUE(scene.loaded); }
  Vector2 Knob() const { return scene.Get<vm::RectTransform>(kKnob)->anchoredPosition; }
  void Drag(int finger, Vector2 to) {
    Input::InjectTouchMove(finger, to);
    scene.Frames(1);
  }
  void ExpectCentred() {
    EXPECT_EQ(Knob(), Vector2(0, 0));
    EXPECT_EQ(MovementStick::deltaVec(), Vector2(0, 0));
    EXPECT_EQ(vm::VirtualInput::GetAxis("Horizontal"), 0);
    EXPECT_EQ(vm::VirtualInput::GetAxis("Vertical"), 0);
  }

  test::TouchScene scene;
};

TEST_F(MovementStickTest, DeflectionIsTruncatedClampedToTheRangeAndNormalised) {
  struct Case {
    Vector2 pointer;  // from the rest
    Vector2 knob;
    Vector2 delta;
  };
  // The offset is cut to whole pixels, its length limited to 100, then divided by 100 with x
  // negated. {300, 400} is 500 long, so it shrinks to {60, 80} and gives {-0.6, 0.8}.
  const Case cases[] = {
      {{250, 0}, {100, 0}, {-1, 0}},         // stops at the range; right reads negative
      {{0, 30.7f}, {0, 30}, {0, 0.3f}},      // whole pixels only
      {{-30.7f, -0.9f}, {-30, 0}, {0.3f, 0}},  // toward zero, not down
      {{300, 400}, {60, 80}, {-0.6f, 0.8f}},  // the length is clamped, not each axis
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pointer " << c.pointer.x << ", " << c.pointer.y);
    Input::InjectTouchDown(0, kRest);
    scene.Frames(1);
    Drag(0, kRest + c.pointer);
    EXPECT_NEAR(Knob().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(Knob().y, c.knob.y, 1e-3f);
    EXPECT_NEAR(MovementStick::deltaVec().x, c.delta.x, 1e-5f);
    EXPECT_NEAR(MovementStick::deltaVec().y, c.delta.y, 1e-5f);
    // The horizontal axis has the opposite sign to deltaVec.x, so a push to the right reads
    // positive here.
    EXPECT_NEAR(vm::VirtualInput::GetAxis("Horizontal"), -c.delta.x, 1e-5f);
    EXPECT_NEAR(vm::VirtualInput::GetAxis("Vertical"), c.delta.y, 1e-5f);
    Input::InjectTouchUp(0, kRest + c.pointer);
    scene.Frames(1);
    ExpectCentred();
  }
}

TEST_F(MovementStickTest, OnlyTheFirstFingerDrivesItAndItsReleaseRecentres) {
  Input::InjectTouchDown(0, kRest);
  scene.Frames(1);
  Drag(0, kRest + Vector2(0, 50));
  Input::InjectTouchDown(1, kRest + Vector2(0, 40));  // a second thumb lands on the knob
  scene.Frames(1);
  Drag(1, kRest + Vector2(-80, 0));
  Input::InjectTouchUp(1, kRest + Vector2(-80, 0));
  scene.Frames(1);
  // The second finger's move to -80 and its release leave the first finger's 50 pixels in place.
  EXPECT_EQ(Knob(), Vector2(0, 50));
  EXPECT_FLOAT_EQ(MovementStick::deltaVec().y, 0.5f);

  Input::InjectTouchUp(0, kRest + Vector2(0, 50));
  scene.Frames(1);
  ExpectCentred();
}

TEST_F(MovementStickTest, HiddenUnderTheThumbItLetsGo) {
  Input::InjectTouchDown(0, kRest);
  scene.Frames(1);
  Drag(0, kRest + Vector2(0, 100));
  ASSERT_FLOAT_EQ(MovementStick::deltaVec().y, 1);
  scene.Find("Canvas/MovementStick")->SetActive(false);
  // No frame runs after SetActive, so the stick has to recentre during the deactivation itself.
  ExpectCentred();
}

TEST(MovementStickScale, ReachIsInReferencePixelsOnALargerScreen) {
  test::TouchScene scene(1920, 1080);  // canvas scale 1.5
  ASSERT_TRUE(scene.loaded);
  const Vector2 rest = kRest * 1.5f;
  Input::InjectTouchDown(0, rest);
  scene.Frames(1);
  // 75 screen pixels at scale 1.5 are 50 reference pixels, half the range of 100, hence -0.5.
  Input::InjectTouchMove(0, rest + Vector2(75, 0));
  scene.Frames(1);
  EXPECT_FLOAT_EQ(MovementStick::deltaVec().x, -0.5f);
  EXPECT_EQ(scene.Get<vm::RectTransform>(kKnob)->anchoredPosition, Vector2(50, 0));
  // deltaVec is static and outlives this scene, so the finger is lifted to leave it centred.
  Input::InjectTouchUp(0, rest);
  scene.Frames(1);
}

}  // namespace
}  // namespace vaultmire
