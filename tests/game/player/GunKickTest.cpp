/*
 * Drives GunKick through the triggers of the Animator on the same object and checks the gun's
 * local pose after a number of frames. Shoot gives a brief kick that ends exactly at rest, while
 * hide holds the gun down until show.
 */
#include "game/player/GunKick.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineFixture.h"

namespace vaultmire {
namespace {

using vm::Animator;
using vm::QuaternionIdentity;
using vm::SceneObject;
using vm::Vector3;
using vm::Vector3Forward;

class GunKickTest : public testing::Test, public vm::test::EngineFixture {
 protected:
  GunKickTest() {
    // The rest pose is set before GunKick is added and gets its first frame, because the tests
    // expect the gun to return to exactly this position.
    gun.transform().SetLocalPosition(rest);
    animator = gun.AddComponent<Animator>();
    kick = gun.AddComponent<GunKick>();
    Frames(1);
  }
  Vector3 At() const { return gun.transform().localPosition(); }

  SceneObject& gun = engine.scene().CreateObject("Gun_Animator");
  Vector3 rest{0, 0, 0.3f};
  Animator* animator = nullptr;
  GunKick* kick = nullptr;
};

TEST_F(GunKickTest, ShootKicksBackAndUpThenSettlesAtRest) {
  animator->SetTrigger("Shoot");
  Frames(1);
  EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
  EXPECT_LT(At().z, rest.z - 0.03f);
  // The y of the turned forward vector is the sine of the upward tilt, so 0.05 to 0.2 means
  // roughly 3 to 11.5 degrees.
  const float muzzleUp = (gun.transform().localRotation() * Vector3Forward()).y;
  EXPECT_GT(muzzleUp, 0.05f);
  EXPECT_LT(muzzleUp, 0.2f);
  Frames(10);
  EXPECT_EQ(At(), rest);
  EXPECT_EQ(gun.transform().localRotation(), QuaternionIdentity());
}

TEST_F(GunKickTest, HideLowersUntilShowRaisesAndADisabledAnimatorMovesNothing) {
  animator->SetTrigger("hide");
  Frames(30);
  EXPECT_NEAR(At().y, -kick->lowerDrop, 1e-5f);
  Frames(60);
  EXPECT_NEAR(At().y, -kick->lowerDrop, 1e-5f) << "stays down until shown";
  animator->SetTrigger("show");
  Frames(30);
  EXPECT_EQ(At(), rest);

  animator->SetEnabled(false);
  animator->SetTrigger("Shoot");
  Frames(2);
  EXPECT_EQ(At(), rest);
  // With the animator disabled nothing consumes the trigger, so it stays set.
  EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
}

}  // namespace
}  // namespace vaultmire
