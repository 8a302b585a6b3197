/*
 * Checks how turns become the look's pitch and yaw, and how the player's body follows them. Turns
 * arrive either through direct calls to PlayerRotation or as injected touches on the look pad. The
 * pitch and yaw fields change at once, while the transform eases towards them over the following
 * frames, so tests of the body run about a second of frames first. A touch is put down, given a
 * frame and only then moved, so that the pad sees a start and a drag. The closing test loads its
 * own scenes to compare walking level with walking while looking down.
 */
#include "game/player/PlayerLook.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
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
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on with a
    // null look.
    ASSERT_TRUE(scene.loaded);
    look = scene.Get<PlayerLook>("Player");
    ASSERT_NE(look, nullptr);
  }
  vm::Transform& Player() const { return scene.Find("Player")->transform(); }
  vm::Transform& Camera() const { return scene.Find("Player/RecoilLayer/Main Camera")->transform(); }
  // Degrees between the player's heading and the look's yaw, and between its rotation and the look.
  float BodyOff(float yaw) const { return std::fabs(vm::DeltaAngle(Player().eulerAngles().y, yaw)); }
  // Compares the full rotation, so a stray roll counts as well, which BodyOff would not notice.
  float LookOff(float pitch, float yaw) const { return vm::Angle(Player().rotation(), vm::Euler(pitch, yaw, 0)); }

  test::TouchScene scene;
  PlayerLook* look = nullptr;
};

TEST_F(LookTest, PitchStopsAtEightyAndKeepsNoExcessWhileYawRunsFree) {
  EXPECT_FLOAT_EQ(look->yaw, 30);
  look->PlayerRotation(200, 95);
  EXPECT_FLOAT_EQ(look->pitch, -80);
  EXPECT_FLOAT_EQ(look->yaw, 230);
  // From -80 this gives -70. Had the 15 degrees beyond the limit been kept, -95 + 10 would still
  // read -80.
  look->PlayerRotation(0, -10);
  EXPECT_FLOAT_EQ(look->pitch, -70);
  look->PlayerRotation(0, -200);
  EXPECT_FLOAT_EQ(look->pitch, 80);
}

TEST_F(LookTest, PitchAndYawTurnTheWholePlayerAndSettleAfterTheFingerStops) {
  look->PlayerRotation(40, -25);  // one event, then no more input
  scene.Frames(1);
  EXPECT_GT(LookOff(25, 70), 1) << "eases in rather than snapping";
  scene.Frames(60);
  EXPECT_LT(LookOff(25, 70), 0.05f);
  EXPECT_LT(vm::Angle(Camera().localRotation(), vm::QuaternionIdentity()), 1e-3f) << "the camera rides along";
}

TEST_F(LookTest, TurnsMadeWhilePausedAreDropped) {
  // The pause is a tiny time scale and not 0, so the look has to treat nearly stopped time as
  // paused.
  vm::Time::SetTimeScale(0.0001f);
  look->PlayerRotation(90, 30);
  vm::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(look->yaw, 30);
  EXPECT_FLOAT_EQ(look->pitch, 0);
}

TEST_F(LookTest, DetachedCameraIsLeftWhereTheEndPanelPutIt) {
  // Taken before the detach, because Camera() finds it by its path under the player.
  vm::Transform& cam = Camera();
  cam.SetParent(nullptr, true);
  const vm::Quaternion placed = vm::Euler(10, 100, 0);
  cam.SetRotation(placed);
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
  // The finger's starting point decides: having begun on the fire button, it turns nothing even
  // when dragged.
  Input::InjectTouchMove(0, fire + Vector2(-100, 100));
  scene.Frames(1);
  EXPECT_FLOAT_EQ(look->yaw, 30);
  EXPECT_FLOAT_EQ(look->pitch, 0);

  Input::InjectTouchDown(1, {900, 400});  // the other thumb, while fire is held
  scene.Frames(1);
  Input::InjectTouchMove(1, {1000, 350});
  scene.Frames(1);
  // Only the second finger's drag counts: 100 pixels right add 20 degrees to the yaw of 30, and 50
  // pixels down give a pitch of 10.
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
  Input::InjectTouchMove(1, {1100, 500});
  scene.Frames(1);
  // The first finger's 20 degrees alone; both together would make 70.
  EXPECT_NEAR(look->yaw, 50, 1e-4f);
  // Were the second finger now in charge, this drag back would return the yaw to 30.
  Input::InjectTouchMove(1, {1000, 500});
  scene.Frames(1);
  EXPECT_NEAR(look->yaw, 50, 1e-4f);
}

}  // namespace
}  // namespace vaultmire

namespace vaultmire {
namespace {

// The look pitches the whole player; walking keeps to the heading, so looking down is no slower.
TEST(LookAndWalk, LookingDownDoesNotSlowTheWalk) {
  float distance[2] = {0, 0};
  for (int down = 0; down < 2; ++down) {
    test::TouchScene scene;
    ASSERT_TRUE(scene.loaded);
    auto* look = scene.Get<PlayerLook>("Player");
    // A change of -70 sets the pitch to 70 degrees down. A walk along the tilted forward axis
    // would cover only cos 70, about a third, of the level distance.
    look->PlayerRotation(0, down ? -70.0f : 0.0f);
    // Lets the body finish tilting before the walk is measured.
    scene.Frames(60);
    vm::VirtualInput::RegisterAxis("Vertical");
    vm::VirtualInput::SetAxis("Vertical", 1);
    const vm::Vector3 from = scene.Find("Player")->transform().position();
    scene.Frames(60);
    vm::VirtualInput::SetAxis("Vertical", 0);
    const vm::Vector3 to = scene.Find("Player")->transform().position();
    // Heights are zeroed so that rising or sinking does not count as walking.
    distance[down] = vm::Distance(vm::Vector3(from.x, 0, from.z), vm::Vector3(to.x, 0, to.z));
  }
  EXPECT_GT(distance[0], 1);
  EXPECT_NEAR(distance[1], distance[0], 0.05f);
}

}  // namespace
}  // namespace vaultmire
