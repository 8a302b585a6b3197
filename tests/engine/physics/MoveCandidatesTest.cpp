#include "engine/physics/MoveCandidates.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <random>
#include <string>

#include "engine/math/Rotation.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SweepQuery.h"
#include "engine/physics/SweptCapsule.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::MoveCandidates;
using vm::SweepQuery;

class MoveCandidatesTest : public vmtest::PhysicsTest {};

// A yard of every kind of collider a walker meets: the ground, upright and turned crates, a tipped
// crate, posts (upright capsules), a fallen log (a capsule on its side), balls and a mesh ramp. Random
// sweeps of a capsule and a ball over one gathered list end where Bullet's sweep over the whole world
// ends, on the same collider with the same normal, within a fiftieth of a millimetre.
TEST_F(MoveCandidatesTest, SweepsOverTheListGiveWhatBulletsSweepOverTheWorldGives) {
  Ground();
  std::mt19937 random(7);
  const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  for (int i = 0; i < 12; ++i) {
    vm::BoxCollider& crate = Box("crate", {uniform(-4, 4), uniform(0.2f, 1), uniform(-4, 4)},
                                {uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)});
    crate.transform().SetRotation(vm::Euler(i % 4 == 0 ? uniform(0, 90) : 0, uniform(0, 360), 0));
  }
  for (int i = 0; i < 6; ++i) {
    auto& post = *Object("post", {uniform(-4, 4), 1, uniform(-4, 4)}).AddComponent<vm::CapsuleCollider>();
    post.radius = uniform(0.1f, 0.5f);
    post.height = uniform(1, 3);
    post.direction = i % 3 == 0 ? 0 : 1;  // every third one a log lying along x
  }
  for (int i = 0; i < 4; ++i)
    Object("ball", {uniform(-4, 4), uniform(0.2f, 1.5f), uniform(-4, 4)}).AddComponent<vm::SphereCollider>();
  auto& ramp = *Object("ramp", {0, 0, 0}).AddComponent<vm::MeshCollider>();
  ramp.vertices = {{-2, 0, 5}, {2, 0, 5}, {2, 1.5f, 8}, {-2, 1.5f, 8}};
  ramp.indices = {0, 1, 2, 0, 2, 3};
  Step();

  const btCapsuleShape capsule(0.4f, 1.0f);
  const btSphereShape ball(0.05f);
  MoveCandidates candidates;
  int hits = 0, misses = 0;
  for (int i = 0; i < 400; ++i) {
    const btConvexShape& shape = i % 5 == 0 ? static_cast<const btConvexShape&>(ball) : capsule;
    const btVector3 from(uniform(-5, 5), uniform(0.95f, 2.5f), uniform(-5, 5));
    const btVector3 motion = btVector3(uniform(-1, 1), uniform(-1, 0.3f), uniform(-1, 1)) * uniform(0.1f, 1.5f);
    const std::string what = "sweep " + std::to_string(i);
    const SweepQuery admits(~0u, vm::QueryTriggers::Ignore, btVector3(0, 0, 0));
    const btVector3 reach(2, 3, 2);
    candidates.Gather(*world.bulletWorld().getBroadphase(), admits, from - reach, from + reach);

    const btScalar radius = shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE ? capsule.getRadius() : ball.getRadius();
    const btScalar half = shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE ? capsule.getHalfHeight() : 0;
    const vm::SweptCapsule room(from, motion, radius, half);
    ASSERT_TRUE(candidates.Covers(room)) << what;
    SweepQuery listed(~0u, vm::QueryTriggers::Ignore, motion.normalized());
    listed.room = &room;
    candidates.Sweep(shape, from, from + motion, listed);
    SweepQuery bullet(~0u, vm::QueryTriggers::Ignore, motion.normalized());
    bullet.room = &room;
    world.bulletWorld().convexSweepTest(&shape, btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), from + motion), bullet);

    ASSERT_EQ(listed.collider != nullptr, bullet.collider != nullptr) << what;
    if (!bullet.collider) {
      ++misses;
      continue;
    }
    ++hits;
    EXPECT_EQ(listed.collider, bullet.collider) << what;
    EXPECT_NEAR(listed.m_closestHitFraction * motion.length(), bullet.m_closestHitFraction * motion.length(), 2e-5)
        << what;
    EXPECT_GT(listed.normal.dot(bullet.normal), 0.9999f) << what;
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 50);
  // What lies outside the gathered room is not the list's to answer.
  const vm::SweptCapsule far(btVector3(30, 1, 0), btVector3(1, 0, 0), 0.4f, 0.5f);
  EXPECT_FALSE(candidates.Covers(far));
}

}  // namespace
