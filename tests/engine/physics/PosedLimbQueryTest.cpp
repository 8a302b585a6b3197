// Queries against kinematic limbs that animation poses every step, as a walking crowd's are: the
// broadphase keeps their boxes loose, so each answer is held to a brute-force pass over every shape
// in the world at its current pose, with no broadphase at all.
#include <gtest/gtest.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/math/Rotation.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PrimitiveRay.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

struct Nearest {
  vm::Collider* collider = nullptr;
  float distance = 0;
};

// Every collider's own shape cast in turn: the answer the world must give.
Nearest BruteForceRay(btCollisionWorld& bullet, vm::Vector3 from, vm::Vector3 direction, float length) {
  Nearest best;
  const btVector3 origin = vm::ToBullet(from), dir = vm::ToBullet(direction);
  const auto offer = [&](const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                         int child) {
    const auto hit = vm::PrimitiveRay::Cast(shape, pose, origin, dir, length);
    if (!hit || (best.collider && !(hit->distance < best.distance))) return;
    best = {vm::Collider::FromBulletObject(&object, child), static_cast<float>(hit->distance)};
  };
  for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
    const btCollisionObject& object = *bullet.getCollisionObjectArray()[i];
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) {
      offer(object, shape, object.getWorldTransform(), -1);
      continue;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int c = 0; c < compound.getNumChildShapes(); ++c)
      offer(object, *compound.getChildShape(c), object.getWorldTransform() * compound.getChildTransform(c), c);
  }
  return best;
}

class PosedLimbQueryTest : public vmtest::PhysicsTest {
 protected:
  // A walker: a root with a torso box and four capsule limbs, each limb a kinematic body of its own.
  void AddWalker(vm::Vector3 at) {
    vm::SceneObject& root = Object("walker", at);
    walkers_.push_back(&root.transform());
    auto& torso = Object("torso", at + vm::Vector3(0, 1.3f, 0), 0, &root.transform());
    torso.AddComponent<vm::BoxCollider>()->size = {0.5f, 0.7f, 0.3f};
    torso.AddComponent<vm::RigidBody>()->isKinematic = true;
    const vm::Vector3 sockets[] = {{-0.35f, 1.5f, 0}, {0.35f, 1.5f, 0}, {-0.15f, 0.9f, 0}, {0.15f, 0.9f, 0}};
    for (const vm::Vector3& socket : sockets) {
      auto& limb = Object("limb", at + socket, 0, &root.transform());
      auto* capsule = limb.AddComponent<vm::CapsuleCollider>();
      capsule->radius = 0.08f;
      capsule->height = 0.7f;
      capsule->center = {0, -0.3f, 0};
      limb.AddComponent<vm::RigidBody>()->isKinematic = true;
      limbs_.push_back(&limb.transform());
    }
  }

  // One step of play: every walker goes forward, every limb swings, as animation poses them.
  void Pose(int step) {
    for (std::size_t i = 0; i < walkers_.size(); ++i)
      walkers_[i]->SetPosition(walkers_[i]->position() + vm::Vector3(0.06f, 0, 0.02f * static_cast<float>(i % 3)));
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const float swing = 50.0f * std::sin(0.3f * static_cast<float>(step) + static_cast<float>(i));
      limbs_[i]->SetLocalEulerAngles({swing, 0, 0});
    }
    Step();
  }

  std::vector<vm::Transform*> walkers_;
  std::vector<vm::Transform*> limbs_;
};

TEST_F(PosedLimbQueryTest, RaysAndBallsFindWhatEveryShapeSaysWhileLimbsWalkAndSwing) {
  for (int i = 0; i < 6; ++i) AddWalker({-3.0f + 1.2f * static_cast<float>(i), 0, 0});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  int hits = 0, rays = 0;
  std::vector<vm::Collider*> found, expected;
  for (int step = 0; step < 120; ++step) {  // 7 m of walking: each box moves on many times
    Pose(step);
    for (int r = 0; r < 40; ++r, ++rays) {
      // Shots at the crowd from round about, many grazing the thin limbs.
      const vm::Transform& target = *limbs_[static_cast<std::size_t>(r) % limbs_.size()];
      const vm::Vector3 aim = target.position() + vm::Vector3(unit(random), unit(random), unit(random)) * 0.3f;
      const vm::Vector3 from = aim + vm::Vector3(unit(random), unit(random) * 0.3f, unit(random)) * 6.0f;
      const vm::Vector3 direction = vm::Normalized(aim - from);
      const auto hit = world.RayCast(from, direction, 20.0f);
      const Nearest truth = BruteForceRay(world.bulletWorld(), from, direction, 20.0f);
      ASSERT_EQ(hit.has_value(), truth.collider != nullptr) << "step " << step << " ray " << r;
      if (!hit) continue;
      ++hits;
      EXPECT_EQ(hit->collider, truth.collider) << "step " << step << " ray " << r;
      EXPECT_NEAR(hit->distance, truth.distance, 1e-5f) << "step " << step << " ray " << r;
    }
    for (const vm::Transform* limb : limbs_) {
      const vm::Vector3 centre = limb->position() + vm::Vector3(unit(random), unit(random), unit(random)) * 0.4f;
      world.OverlapSphere(centre, 0.25f, found);
      expected.clear();
      scene.ForEachComponent<vm::Collider>(false, [&](vm::Collider& c) {
        if (c.OverlapsSphere(centre, 0.25f)) expected.push_back(&c);
      });
      std::sort(found.begin(), found.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(found, expected) << "step " << step;
    }
  }
  EXPECT_GT(hits, rays / 4);  // the crowd was really in the way
  EXPECT_LT(hits, rays);
}

TEST_F(PosedLimbQueryTest, ALimbPutFarAwayIsFoundThereAndNoLongerWhereItWas) {
  AddWalker({0, 0, 0});
  Pose(0);
  const vm::Vector3 down(0, -1, 0);
  vm::Transform& walker = *walkers_.front();
  ASSERT_TRUE(world.RayCast({0, 5, 0}, down, 10.0f).has_value());
  walker.SetPosition({40, 0, 0});  // a teleport: past any slack
  Step();
  EXPECT_FALSE(world.RayCast({0, 5, 0}, down, 10.0f).has_value());
  const auto there = world.RayCast({40, 5, 0}, down, 10.0f);
  ASSERT_TRUE(there.has_value());
  EXPECT_TRUE(there->collider->transform().IsChildOf(walker));
}

}  // namespace
