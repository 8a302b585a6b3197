#include "game/player/LookControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/player/MovementStick.h"
#include "engine/io/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/game/player/TouchScene.h"

namespace vaultmire {
namespace {

using vm::Input;
using vm::Vector2;

// The shipped player faces yaw 30 in the test level.
class LookTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene.loaded);
    look = scene.Get<LookControl>("Player");
    ASSERT_NE(look, nullptr);
  }
  vm::Transform& Player() const { return scene.Find("Player")->transform(); }
  vm::Transform& Camera() const { return scene.Find("Player/RecoilLayer/Main Camera")->transform(); }
  // Degrees between the player's heading and the look's yaw, and between its rotation and the look.
  float BodyOff(float yaw) const { return std::fabs(vm::DeltaAngle(Player().eulerAngles().y, yaw)); }
  float LookOff(float pitch, float yaw) const { return vm::Angle(Player().rotation(), vm::Euler(pitch, yaw, 0)); }

  test::TouchScene scene;
  LookControl* look = nullptr;
};

TEST_F(LookTest, PitchStopsAtEightyAndKeepsNoExcessWhileYawRunsFree) {
  EXPECT_FLOAT_EQ(look->yaw, 30);
  look->PlayerRotation(200, 95);
  EXPECT_FLOAT_EQ(look->pitch, -80);
  EXPECT_FLOAT_EQ(look->yaw, 230);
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
  Input::InjectTouchMove(0, fire + Vector2(-100, 100));
  scene.Frames(1);
  EXPECT_FLOAT_EQ(look->yaw, 30);
  EXPECT_FLOAT_EQ(look->pitch, 0);

  Input::InjectTouchDown(1, {900, 400});  // the other thumb, while fire is held
  scene.Frames(1);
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
  Input::InjectTouchMove(1, {1100, 500});
  scene.Frames(1);
  EXPECT_NEAR(look->yaw, 50, 1e-4f);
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
    auto* look = scene.Get<LookControl>("Player");
    look->PlayerRotation(0, down ? -70.0f : 0.0f);
    scene.Frames(60);
    MovementStick::deltaVec() = {0, 1};
    const vm::Vector3 from = scene.Find("Player")->transform().position();
    scene.Frames(60);
    MovementStick::deltaVec() = {0, 0};
    const vm::Vector3 to = scene.Find("Player")->transform().position();
    distance[down] = vm::Distance(vm::Vector3(from.x, 0, from.z), vm::Vector3(to.x, 0, to.z));
  }
  EXPECT_GT(distance[0], 1);
  EXPECT_NEAR(distance[1], distance[0], 0.05f);
}

using Kind = LookControl::InputKind;

// The raw inputs on a 1280 x 720 screen: each control on a touch area over the left half, with a
// "Player" and a separate "Main Camera" for the inputs that turn them. Frames are 1/60 s.
class LookInputsTest : public testing::Test {
 protected:
  LookInputsTest() { vm::Log::SetEchoToStderr(false); }  // the drag's log lines
  ~LookInputsTest() override { vm::Log::SetEchoToStderr(true); }
  LookControl& Add(Kind input, vm::Vector2 sensitivity) {
    LookControl* look = vmtest::AddRect(canvas, "Area", vmtest::At(0, 0, 640, 720)).AddComponent<LookControl>();
    look->input = input;
    look->sensitivity = sensitivity;
    return *look;
  }
  void Frame() { engine.Step(1.0 / 60); }
  // A finger lands, then moves on the next frame.
  void Swipe(int finger, vm::Vector2 from, vm::Vector2 to) {
    Input::InjectTouchDown(finger, from);
    Frame();
    Input::InjectTouchMove(finger, to);
    Frame();
  }

  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
  vm::SceneObject& player = engine.scene().CreateObject("Player");
  vm::SceneObject& camera = engine.scene().CreateObject("Main Camera");
};

TEST_F(LookInputsTest, SwipeHoldsPitchAtEightyAndLetsGoOfItsFinger) {
  player.transform().SetEulerAngles({-10, 0, 0});  // reads 350: a slight tilt up, not a clamp
  LookControl& look = Add(Kind::Swipe, {100, 100});
  Frame();
  EXPECT_FLOAT_EQ(look.pitch, -10);
  Swipe(0, {100, 100}, {100, 400});  // 300 px up at 100 per second in a 60th: -500 degrees
  EXPECT_FLOAT_EQ(look.pitch, -80);
  Input::InjectTouchUp(0, {100, 400});
  Frame();
  EXPECT_EQ(look.watchedFinger, RawTouchControl::kNoFinger);
}

// Scenes set the swipe's sensitivity and easing by message: 2 is 60 degrees per pixel-second, and
// 3 eases 60 per second, the whole way in one frame.
TEST_F(LookInputsTest, SwipeSensitivityAndEasingComeByMessage) {
  LookControl& look = Add(Kind::Swipe, {100, 100});
  look.object().SendMessage("ChangeSens", vm::MethodArg::Float(2));
  look.object().SendMessage("ChangeSlerp", vm::MethodArg::Float(3));
  Frame();
  Swipe(0, {100, 100}, {160, 100});
  EXPECT_NEAR(look.yaw, 60, 1e-3f);
  EXPECT_NEAR(player.transform().eulerAngles().y, 60, 1e-2f);
}

// The finger is found by its id, not its place in the touch list; once it lifts, a new finger
// with the same id elsewhere turns nothing.
TEST_F(LookInputsTest, DragTurnsTheCameraFromWhereItStandsUntilItsFingerLifts) {
  camera.transform().SetEulerAngles({0, 90, 0});
  LookControl& look = Add(Kind::Drag, {2, 5});
  look.object().AddComponent<vm::Image>();
  Frame();
  Input::InjectTouchDown(7, {900, 100});  // off the image, first in the list
  Swipe(3, {100, 100}, {130, 112});       // yaw 30 px x 2 in a 60th: 1 degree; pitch up 12 x 5: 1
  EXPECT_NEAR(camera.transform().eulerAngles().y, 91, 1e-3f);
  EXPECT_NEAR(vm::DeltaAngle(0, camera.transform().eulerAngles().x), -1, 1e-3f);

  Input::InjectTouchUp(3, {130, 112});
  Frame();
  Swipe(3, {900, 400}, {960, 400});
  EXPECT_NEAR(camera.transform().eulerAngles().y, 91, 1e-3f);
}

// Each control on its own area turns only that area: the tilt moves the Tilt one alone.
TEST_F(LookInputsTest, OnlyTheTiltInputReadsTheTilt) {
  const std::pair<Kind, float> cases[] = {{Kind::TouchPad, 0}, {Kind::Swipe, 0}, {Kind::Drag, 0}, {Kind::Tilt, 45}};
  std::vector<LookControl*> looks;
  for (const auto& c : cases) {
    looks.push_back(&Add(c.first, {90, 90}));
    looks.back()->turned = &looks.back()->object();
  }
  Input::InjectAcceleration({0.5f, 0, 0});  // half a g sideways, at 90 degrees per g-second
  for (int i = 0; i < 60; ++i) Frame();
  Input::InjectAcceleration({0, 0, 0});
  for (std::size_t i = 0; i < looks.size(); ++i)
    EXPECT_NEAR(vm::DeltaAngle(0, looks[i]->transform().eulerAngles().y), cases[i].second, 1)
        << "input " << static_cast<int>(cases[i].first);
}

// A look control on an image catches pointers only as a Drag, so a swipe area drawn over the HUD
// leaves its buttons to the fingers.
TEST_F(LookInputsTest, OnlyTheDragCatchesPointersOnItsImage) {
  const std::pair<Kind, bool> cases[] = {{Kind::TouchPad, false}, {Kind::Swipe, false}, {Kind::Drag, true}, {Kind::Tilt, false}};
  for (const auto& [input, catches] : cases) {
    LookControl& look = Add(input, {1, 1});
    look.object().AddComponent<vm::Image>();
    Frame();
    const vm::SceneObject* hit = engine.GetOrCreateModule<vm::UiEventSystem>().ElementAt({100, 100});
    EXPECT_EQ(hit == &look.object(), catches) << "input " << static_cast<int>(input);
  }
}

}  // namespace
}  // namespace vaultmire
