/*
 * Checks the two halves of a stick: a touch position becomes a knob position and a deflection, and
 * the deflection becomes a push on a rigid body. One test calls MoveJoyStick with a hand-made
 * touch and reads the results at once; the other goes the whole way through injected touches and
 * engine steps. The fixture wires the stick to its ball before the first frame.
 */
#include "game/player/RawTouchStick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/ui/UiScene.h"

namespace vaultmire {
namespace {

using vm::Input;

// A stick over the left half of a 1280 x 720 screen, resting at a quarter across and up, pushing a
// ball that floats (no gravity) along the player's axes.
class RawTouchStickTest : public testing::Test {
 protected:
  RawTouchStickTest() {
    vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
    vm::SceneObject& area = vmtest::AddRect(canvas, "Stick", vmtest::At(0, 0, 640, 720));
    // The position is a fraction of the screen: 0.25 of 1280 x 720 is pixel (320, 180), the touch
    // that leaves the knob centred.
    area.transform().SetPosition({0.25f, 0.25f, 0});
    stick = area.AddComponent<RawTouchStick>();
    vm::SceneObject& p = engine.scene().CreateObject("Player");
    ball = p.AddComponent<vm::RigidBody>();
    ball->useGravity = false;
    p.AddComponent<vm::SphereCollider>();
    stick->player = &p;
    stick->pushedBody = &p;
    stick->playerSpeed = 100;
    Frame();
  }
  void Frame() { engine.Step(1.0 / 60); }

  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  RawTouchStick* stick = nullptr;
  vm::RigidBody* ball = nullptr;
};

TEST_F(RawTouchStickTest, KnobStopsAtMaxDeltaAndADeflectionOfNothingHasNoDirection) {
  struct Case {
    float x, y;
    float knobX;
    float deltaX;
  };
  // 384 / 1280 = 0.3 is 0.05 from rest and already full deflection; 512 / 1280 = 0.4 is held at
  // the same 0.3; 320 is the rest point itself, so the deflection is 0.
  for (Case c : {Case{384, 180, 0.3f, 1}, Case{512, 180, 0.3f, 1}, Case{320, 180, 0.25f, 0}}) {
    vm::Touch touch;
    touch.position = {c.x, c.y};
    const vm::Vector3 knob = stick->MoveJoyStick(touch);
    EXPECT_NEAR(knob.x, c.knobX, 1e-4f) << c.x;
    EXPECT_NEAR(stick->joyDelta.x, c.deltaX, 1e-4f) << c.x;
    // Normalising a zero offset divides by zero, and the NaN would carry into whatever is computed
    // from the deflection.
    EXPECT_FALSE(std::isnan(stick->joyDelta.x) || std::isnan(stick->joyDelta.z)) << c.x;
  }
}

TEST_F(RawTouchStickTest, DraggingRightPushesTheBodyAlongThePlayersRightAndReleaseRecentres) {
  Input::InjectTouchDown(1, {320, 180});
  Frame();
  // 400 / 1280 = 0.3125 is past the 0.3 stop, so this is a full push to the right.
  Input::InjectTouchMove(1, {400, 180});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_GT(ball->velocity().x, 0);
  EXPECT_NEAR(ball->velocity().z, 0, 1e-3f);
  Input::InjectTouchUp(1, {400, 180});
  Frame();
  EXPECT_NEAR(stick->transform().position().x, 0.25f, 1e-5f);
  EXPECT_EQ(stick->watchedFinger, RawTouchControl::kNoFinger);
}

}  // namespace
}  // namespace vaultmire
