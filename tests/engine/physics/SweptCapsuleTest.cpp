/*
 * Checks that SweptCapsule::MayReach turns an object away only when an upright capsule moving
 * along a straight line cannot touch it. One test fixes the edges of its reach with hand-placed
 * shapes. The other sets its answers beside Bullet's convexSweepTest, where a hit must mean a yes.
 * A yes without a hit is accepted there, since the answer is allowed to be generous.
 */
#include "engine/physics/SweptCapsule.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>

namespace {

using vm::SweptCapsule;

// Bullet keeps a pointer to the shape, so the shape has to outlive the object returned here.
btCollisionObject Placed(btCollisionShape& shape, const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
  btCollisionObject object;
  object.setCollisionShape(&shape);
  object.setWorldTransform(btTransform(turn, at));
  return object;
}

// A capsule of radius 0.3 and half-height 0.6 (1.8 m tall) moving from the origin.
TEST(SweptCapsuleTest, TurnsAwayOnlyWhatStaysOutOfReach) {
  btCapsuleShape other(0.3f, 1.2f);
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  const btQuaternion tipped(btVector3(1, 0, 0), 1.2f);
  struct Case {
    const char* what;
    btCollisionShape* shape;
    btVector3 at;
    btQuaternion turn;
    btVector3 motion;
    bool reaches;
  };
  // Sideways the limit is the sum of the radii, 0.3 + 0.3 = 0.6, so 0.5 reaches and 0.62 does not.
  // Upright it is 0.9 + 0.9 = 1.8 for two capsules and 0.9 + 0.5 = 1.4 for the box. The cases at
  // 1.805 and 1.405 expect a yes just beyond touching, so a little slack is part of the contract.
  // The tipped capsule extends about 0.86 along Z but its bounding box about 0.95; with the radius
  // 0.3 only the box gets past 1.2, and the box decides.
  const Case cases[] = {
      {"a capsule it overlaps", &other, {0.5f, 0, 0}, btQuaternion::getIdentity(), {0, 0, 0}, true},
      {"a capsule just out of reach", &other, {0.62f, 0, 0}, btQuaternion::getIdentity(), {0, 0, 0}, false},
      {"a capsule reached at the end of the motion", &other, {1.5f, 0, 0}, btQuaternion::getIdentity(), {1, 0, 0}, true},
      {"a capsule passed on the way", &other, {0.5f, 0, 0.55f}, btQuaternion::getIdentity(), {1, 0, 0}, true},
      {"a capsule beside the path", &other, {0.5f, 0, 0.7f}, btQuaternion::getIdentity(), {1, 0, 0}, false},
      {"a capsule behind it", &other, {-0.7f, 0, 0}, btQuaternion::getIdentity(), {1, 0, 0}, false},
      {"a capsule standing on its head", &other, {0, 1.805f, 0}, btQuaternion::getIdentity(), {0, 0, 0}, true},
      {"a capsule above it", &other, {0, 1.83f, 0}, btQuaternion::getIdentity(), {0, 0, 0}, false},
      {"a capsule it rises into", &other, {0, 1.95f, 0}, btQuaternion::getIdentity(), {0, 0.2f, 0}, true},
      {"a capsule tipped over, by its box", &other, {0, 0, 1.2f}, tipped, {0, 0, 0}, true},
      {"a box under it", &box, {0, -1.405f, 0}, btQuaternion::getIdentity(), {0, 0, 0}, true},
      {"a box below its reach", &box, {0, -1.5f, 0}, btQuaternion::getIdentity(), {0, 0, 0}, false},
      {"a box it falls onto", &box, {0, -1.5f, 0}, btQuaternion::getIdentity(), {0, -0.2f, 0}, true},
  };
  for (const Case& c : cases) {
    const btCollisionObject object = Placed(*c.shape, c.at, c.turn);
    EXPECT_EQ(SweptCapsule(btVector3(0, 0, 0), c.motion, 0.3f, 0.6f).MayReach(object), c.reaches) << c.what;
  }
}

// The base class wants the two ends of the sweep, but zeros are enough because only hasHit() is
// read.
struct Hit final : btCollisionWorld::ClosestConvexResultCallback {
  Hit() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
};

// What it turns away, Bullet's own cast misses: random casts of capsules and balls past upright
// capsules, tilted capsules and turned boxes.
TEST(SweptCapsuleTest, NeverTurnsAwayWhatBulletsCastHits) {
  // The world holds pointers to the three objects declared before it, so it must be declared last
  // and destroyed first.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  btCapsuleShape upright(0.35f, 1.0f);
  btBoxShape box(btVector3(0.4f, 0.2f, 0.6f));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1.5f, 1.5f);
  std::uniform_real_distribution<float> angle(0, 6.3f);
  int hits = 0;
  int turnedAway = 0;
  for (int i = 0; i < 3000; ++i) {
    btCollisionShape* target = i % 3 == 2 ? static_cast<btCollisionShape*>(&box) : &upright;
    // The 1 in the middle keeps the axis from having zero length, which Bullet divides by when it
    // builds the rotation.
    const btQuaternion turn =
        i % 3 == 0 ? btQuaternion::getIdentity() : btQuaternion(btVector3(spread(random), 1, spread(random)), angle(random));
    btCollisionObject object = Placed(*target, btVector3(spread(random), spread(random), spread(random)) * 0.6f, turn);
    world.addCollisionObject(&object);
    // Every fourth cast is a ball. As 3 and 4 share no factor, each of the three kinds of target
    // meets both cast shapes.
    const bool ball = i % 4 == 3;
    const btScalar radius = ball ? 0.05f : 0.3f;
    btCapsuleShape capsule(radius, 1.2f);
    btSphereShape sphere(radius);
    btConvexShape& cast = ball ? static_cast<btConvexShape&>(sphere) : capsule;
    const btVector3 from(spread(random), spread(random), spread(random));
    const btVector3 motion = btVector3(spread(random), spread(random) * 0.5f, spread(random));
    Hit hit;
    world.convexSweepTest(&cast, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), from + motion), hit);
    // A ball is a capsule with half-height 0. The 0.6 is half of the 1.2 given to btCapsuleShape,
    // which measures between the centres of the caps.
    const bool reaches = SweptCapsule(from, motion, radius, ball ? 0 : 0.6f).MayReach(object);
    if (hit.hasHit()) {
      ++hits;
      EXPECT_TRUE(reaches) << "cast " << i;
    }
    if (!reaches) ++turnedAway;
    // The world would otherwise keep a pointer to an object that dies with this iteration.
    world.removeCollisionObject(&object);
  }
  // Both sides of the question came up often.
  EXPECT_GT(hits, 300);
  // A MayReach that answered yes to everything would pass the check in the loop and fail here.
  EXPECT_GT(turnedAway, 300);
}

}  // namespace
