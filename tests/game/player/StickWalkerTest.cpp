#include "game/player/StickWalker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameLayers.h"
#include "game/player/ForwardPush.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire::test {
namespace {

// A floor from z = -10 to z = 4 (its edge a ledge over a drop), and a player standing on it, facing
// along +x, with its capsule mover, its footstep source and the walker.
class StickWalkerTest : public testing::Test, public GameFixture {
 protected:
  StickWalkerTest() : GameFixture({.quietLog = true}) {
    vm::VirtualInput::RegisterAxis("Horizontal");
    vm::VirtualInput::RegisterAxis("Vertical");
    vm::SceneObject& floor = scene.CreateObject("floor");
    floor.SetLayer(GameLayers::kScenery);
    floor.transform().SetPosition({0, -0.5f, -3});
    floor.AddComponent<vm::BoxCollider>()->size = {20, 1, 14};
    vm::SceneObject& player = scene.CreateObject("Player");
    player.SetLayer(GameLayers::kPlayer);
    player.transform().SetPosition({0, 0.95f, 0});
    player.transform().SetEulerAngles({0, 90, 0});
    mover = player.AddComponent<vm::CapsuleMover>();
    mover->height = 1.8f;
    mover->radius = 0.4f;
    footsteps = player.AddComponent<vm::AudioSource>();
    footsteps->clip = "weapons/footsteps.wav";
    footsteps->loop = true;
    walker = player.AddComponent<StickWalker>();
    Frames(20);  // settles on the floor
  }
  ~StickWalkerTest() override {
    vm::VirtualInput::UnregisterAxis("Horizontal");
    vm::VirtualInput::UnregisterAxis("Vertical");
  }
  void Stick(float horizontal, float vertical) {
    vm::VirtualInput::SetAxis("Horizontal", horizontal);
    vm::VirtualInput::SetAxis("Vertical", vertical);
  }
  vm::Vector3 At() const { return mover->transform().position(); }

  vm::Scene& scene = engine.scene();
  vm::CapsuleMover* mover = nullptr;
  vm::AudioSource* footsteps = nullptr;
  StickWalker* walker = nullptr;
};

// Full deflection through the named axes: 6 m/s along the player's own axes, whichever way it faces.
TEST_F(StickWalkerTest, FullStickWalksSixMetresASecondAlongThePlayersAxes) {
  struct Case {
    const char* what;
    float horizontal, vertical;
    vm::Vector3 way;  // the player faces +x, its right is -z
  };
  for (Case c : {Case{"forward", 0, 1, {1, 0, 0}}, Case{"back", 0, -1, {-1, 0, 0}},
                 Case{"right", 1, 0, {0, 0, -1}}}) {
    SCOPED_TRACE(c.what);
    mover->transform().SetPosition({0, At().y, -3});
    Frames(2);
    Stick(c.horizontal, c.vertical);
    Frames(5);
    const vm::Vector3 from = At();
    Frames(60);
    const vm::Vector3 moved = At() - from;
    EXPECT_NEAR(vm::Dot(moved, c.way), 6, 0.05f);
    EXPECT_NEAR(vm::Magnitude(moved - c.way * vm::Dot(moved, c.way)), 0, 0.05f) << "nowhere else";
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_TRUE(walker->moving);
    EXPECT_TRUE(footsteps->isPlaying());
    Stick(0, 0);
    Frames(2);
    EXPECT_FALSE(walker->moving) << "standing still stops the footsteps";
    EXPECT_FALSE(footsteps->isPlaying());
  }
}

// 8² / (2 × 25) = 1.28 m, and the player comes back down to the floor.
TEST_F(StickWalkerTest, AJumpPeaksAtAboutOnePointTwoEightMetresAndLands) {
  const float ground = At().y;
  walker->Jump();
  float peak = ground;
  bool left = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    peak = std::max(peak, At().y);
    left = left || !mover->isGrounded();
  }
  EXPECT_TRUE(left);
  EXPECT_NEAR(peak - ground, 1.28f, 0.02f);
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_NEAR(At().y, ground, 0.02f);
  EXPECT_FALSE(walker->jump) << "the tapped request has run out";
}

// The tapped request lasts 0.1 s: a tap in the air just before landing jumps again, one long before does not.
TEST_F(StickWalkerTest, ATappedJumpWaitsATenthOfASecondForTheGround) {
  walker->SetJump(true);
  Frames(2);
  walker->SetJump(false);
  Frames(24);  // rising, about 0.32 s up and 0.32 s down
  ASSERT_FALSE(mover->isGrounded());
  walker->Jump();  // 0.4 s before landing: runs out in the air
  Frames(80);
  EXPECT_TRUE(mover->isGrounded());
  const float ground = At().y;
  Frames(5);
  EXPECT_NEAR(At().y, ground, 0.01f) << "no second jump";

  walker->SetJump(true);
  Frames(2);
  walker->SetJump(false);
  int airborne = 0;
  while (!mover->isGrounded() && airborne < 120) {
    Frames(1);
    ++airborne;
    if (airborne == 34) walker->Jump();  // a few frames before landing
  }
  Frames(3);
  EXPECT_GT(At().y, ground + 0.2f) << "jumped again on landing";
}

// Walking off the floor's edge: the footsteps stop on the first frame in the air.
TEST_F(StickWalkerTest, WalkingOffALedgeStopsTheFootstepsAtOnce) {
  mover->transform().SetEulerAngles({0, 0, 0});  // facing +z, the ledge 4 m ahead
  Stick(0, 1);
  Frames(10);
  ASSERT_TRUE(walker->moving);
  int frames = 0;
  while (mover->isGrounded() && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(mover->isGrounded()) << "walked off";
  EXPECT_FALSE(walker->moving);
  EXPECT_FALSE(footsteps->isPlaying());
  Frames(30);
  EXPECT_LT(At().y, -1) << "fell";
  EXPECT_FALSE(footsteps->isPlaying());
}

TEST(ForwardPushTest, PushesItsBodyAlongItsOwnForwardEveryStep) {
  GameFixture fixture;
  vm::SceneObject& box = fixture.engine.scene().CreateObject("box");
  box.transform().SetEulerAngles({0, 90, 0});
  auto* body = box.AddComponent<vm::RigidBody>();
  body->mass = 2;
  body->useGravity = false;
  box.AddComponent<vm::BoxCollider>();
  box.AddComponent<ForwardPush>()->speed = 4;
  fixture.Seconds(1);
  // a = 4 N / 2 kg along +x for about a second
  EXPECT_NEAR(body->velocity().x, 2, 0.1f);
  EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
}

}  // namespace
}  // namespace vaultmire::test
