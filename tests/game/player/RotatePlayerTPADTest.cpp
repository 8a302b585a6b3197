/*
 * Turns the shipped player's view, by direct calls to PlayerRotation and by swipes on the look
 * pad. A turn changes the yaw and pitch numbers at once, while the body and camera ease towards
 * them over the following frames, so the numbers are read straight away and the transforms after
 * some frames. Yaw goes to the body and pitch to the camera's local rotation. Each test loads the
 * level afresh and starts at yaw 30, pitch 0.
 */
#include "game/player/RotatePlayerTPAD.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "tests/game/player/TouchScene.h"

namespace vaultmire {
namespace {

using vm::Input;
using vm::Vector2;

// The shipped player faces yaw 30 in the test level.
class LookTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use look without
    // checking it.
    ASSERT_TRUE(scene.loaded);
    look = scene.Get<RotatePlayerTPAD>("Player");
    ASSERT_NE(look, nullptr);
  }
  vm::Transform& Player() const { return scene.Find("Player")->transform(); }
  vm::Transform& Camera() const { return scene.Find("Player/RecoilLayer/Main Camera")->transform(); }
  // Degrees between where the player and camera face and where the look angles say.
  float BodyOff(float yaw) const { return vm::Angle(Player().rotation(), vm::Euler(0, yaw, 0)); }
  // Measured against the camera's parent, so the body's yaw does not count here.
  float CameraOff(float pitch) const { return vm::Angle(Camera().localRotation(), vm::Euler(pitch, 0, 0)); }

  test::TouchScene scene;
  RotatePlayerTPAD* look = nullptr;
};

TEST_F(LookTest, PitchStopsAtEightyAndKeepsNoExcessWhileYawRunsFree) {
  EXPECT_FLOAT_EQ(look->yaw, 30);
  // The vertical input is subtracted: 0 - 95 = -95 stops at -80. Yaw is 30 + 200 = 230, with no
  // stop.
  look->PlayerRotation(200, 95);
  EXPECT_FLOAT_EQ(look->pitch, -80);
  EXPECT_FLOAT_EQ(look->yaw, 230);
  // Moves off the stop at once: -80 + 10 = -70. Had the excess been kept, -95 + 10 = -85 would
  // still show as -80.
  look->PlayerRotation(0, -10);
  EXPECT_FLOAT_EQ(look->pitch, -70);
  look->PlayerRotation(0, -200);
  EXPECT_FLOAT_EQ(look->pitch, 80);
}

TEST_F(LookTest, YawTurnsTheUprightBodyAndPitchOnlyTheCameraAndBothSettleAfterTheFingerStops) {
  look->PlayerRotation(40, -25);  // one event, then no more input
  scene.Frames(1);
  EXPECT_GT(BodyOff(70), 1) << "eases in rather than snapping";
  scene.Frames(60);
  EXPECT_LT(BodyOff(70), 0.05f);
  EXPECT_LT(CameraOff(25), 0.05f);
  EXPECT_NEAR(Player().up().y, 1, 1e-5f) << "the body never pitches, so it walks level";
}

TEST_F(LookTest, TurnsMadeWhilePausedAreDropped) {
  // A tiny scale rather than zero: a check for exactly 0 would miss this pause.
  vm::Time::SetTimeScale(0.0001f);
  look->PlayerRotation(90, 30);
  vm::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(look->yaw, 30);
  EXPECT_FLOAT_EQ(look->pitch, 0);
}

TEST_F(LookTest, DetachedCameraIsLeftWhereTheEndPanelPutIt) {
  vm::Transform& cam = Camera();
  cam.SetParent(nullptr, true);
  const vm::Quaternion placed = vm::Euler(10, 100, 0);
  cam.SetRotation(placed);
  // The body still turns, to 30 + 20 = 50, though the camera no longer hangs under it.
  look->PlayerRotation(20, 20);
  scene.Frames(30);
  EXPECT_LT(vm::Angle(cam.rotation(), placed), 1e-3f);
  EXPECT_LT(BodyOff(50), 0.05f);
}

// Through the shipped look pad: 100 pixels at sensitivity 5 and 0.04 degrees a point is 20 degrees.
TEST_F(LookTest, SwipesOnThePadTurnTheViewButFingersOnControlsDoNot) {
  const Vector2 fire{1155, 125};  // the fire button, inside the pad's half
  Input::InjectTouchDown(0, fire);
  scene.Frames(1);
  // On the pad this swipe would turn the view by 20 degrees each way. The finger began on the fire
  // button, so it turns nothing even after sliding off.
  Input::InjectTouchMove(0, fire + Vector2(-100, 100));
  scene.Frames(1);
  EXPECT_FLOAT_EQ(look->yaw, 30);
  EXPECT_FLOAT_EQ(look->pitch, 0);

  Input::InjectTouchDown(1, {900, 400});  // the other thumb, while fire is held
  scene.Frames(1);
  // 100 x 5 x 0.04 = 20 takes yaw from 30 to 50. The 50 pixels down give 10, and screen y grows
  // upwards, so a downward swipe raises pitch.
  Input::InjectTouchMove(1, {1000, 350});
  scene.Frames(1);
  EXPECT_NEAR(look->yaw, 50, 1e-4f);
  EXPECT_NEAR(look->pitch, 10, 1e-4f);
  scene.Frames(60);
  EXPECT_LT(BodyOff(50), 0.05f);
  EXPECT_GT(Player().forward().x, 0) << "a swipe right turns right";
}

TEST_F(LookTest, ASecondFingerOnThePadNeitherAddsToNorTakesOverTheLook) {
  Input::InjectTouchDown(0, {800, 300});
  Input::InjectTouchDown(1, {1000, 500});
  scene.Frames(1);
  Input::InjectTouchMove(0, {900, 300});
  // Both fingers move 100 pixels in one frame: the first alone gives 30 + 20 = 50, both together
  // would give 70.
  Input::InjectTouchMove(1, {1100, 500});
  scene.Frames(1);
  EXPECT_NEAR(look->yaw, 50, 1e-4f);
  // Now only the second finger moves, while the first is still down; if it took over, yaw would
  // fall back to 30.
  Input::InjectTouchMove(1, {1000, 500});
  scene.Frames(1);
  EXPECT_NEAR(look->yaw, 50, 1e-4f);
}

}  // namespace
}  // namespace vaultmire
