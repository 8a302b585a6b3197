// A shotgun blast at the shipped explosive barrel on the weapons range sets it off: the barrel is
// gone and its blast shows.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/math/Rotation.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire::test {
namespace {

TEST(PelletsAndProps, AShotgunBlastSetsOffTheBarrelAhead) {
  WeaponsRange range;
  range.Start({GunType::shotgun});
  auto barrel = range.level.engine.templates().Load("templates/props/ExplosiveBarrel.json");
  ASSERT_TRUE(barrel) << barrel.error();
  const vm::Vector3 ahead = range.Camera().position() + vm::Vector3(0, -0.6f, 5);
  vm::Ref<vm::SceneObject> prop = vm::CreateFrom(**barrel, ahead, vm::QuaternionIdentity());
  ASSERT_TRUE(prop);
  range.level.Frames(3);  // into the physics world
  range.Hold(0.3f);
  range.level.Frames(3);
  EXPECT_FALSE(prop) << "the barrel went off";
  EXPECT_NE(range.level.engine.scene().Find("Explosion"), nullptr);
}

}  // namespace
}  // namespace vaultmire::test
