#include "engine/physics/PrimitiveSweep.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

using vm::PrimitiveSweep;

// Brute force: the gap between the moving shape and the target, measured core to core by searching
// the mover's axis (the distance from a convex core along a segment is convex, so a ternary search
// finds its least value), less both radii.
struct Scene {
  const btCollisionShape* target;
  btTransform pose;
  double targetRadius;
  double half;  // of the mover's axis
  double radius;
  btVector3 from;
  btVector3 motion;
};

double CoreDistance(const Scene& s, const btVector3& p, btVector3* nearest = nullptr) {
  btVector3 q;
  switch (s.target->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 e = static_cast<const btBoxShape*>(s.target)->getHalfExtentsWithoutMargin();
      const btVector3 local = s.pose.invXform(p);
      q = s.pose(btVector3(std::clamp(local.x(), -e.x(), e.x()), std::clamp(local.y(), -e.y(), e.y()),
                           std::clamp(local.z(), -e.z(), e.z())));
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(s.target);
      const btVector3 axis = s.pose.getBasis().getColumn(capsule->getUpAxis());
      const btScalar along = std::clamp((p - s.pose.getOrigin()).dot(axis), -capsule->getHalfHeight(),
                                        capsule->getHalfHeight());
      q = s.pose.getOrigin() + axis * along;
      break;
    }
    default:
      q = s.pose.getOrigin();
  }
  if (nearest) *nearest = q;
  return (p - q).length();
}

template <class F>
double TernaryMin(double lo, double hi, F f, double* at = nullptr) {
  for (int i = 0; i < 80; ++i) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    if (f(a) < f(b))
      hi = b;
    else
      lo = a;
  }
  if (at) *at = (lo + hi) / 2;
  return f((lo + hi) / 2);
}

btVector3 MoverPoint(const Scene& s, double t, double along) {
  return s.from + s.motion * static_cast<btScalar>(t) + btVector3(0, static_cast<btScalar>(along), 0);
}

double Gap(const Scene& s, double t) {
  const auto f = [&](double along) { return CoreDistance(s, MoverPoint(s, t, along)); };
  return (s.half > 0 ? TernaryMin(-s.half, s.half, f) : f(0)) - s.radius - s.targetRadius;
}

struct Truth {
  bool hit;
  double t;
  double closest;  // the least gap over the motion
};

Truth BruteForce(const Scene& s) {
  const auto gap = [&](double t) { return Gap(s, t); };
  if (gap(0) <= 0) return {true, 0, gap(0)};
  double at = 0;
  const double closest = TernaryMin(0, 1, gap, &at);
  if (closest > 0) return {false, 1, closest};
  double lo = 0, hi = at;
  for (int i = 0; i < 60; ++i) (gap((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
  return {true, hi, closest};
}

struct BulletHit final : btCollisionWorld::ClosestConvexResultCallback {
  BulletHit() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
};

// Bullet's own cast of the mover against the one target.
BulletHit BulletCast(const Scene& s, const btConvexShape& mover) {
  btCollisionObject object;
  object.setCollisionShape(const_cast<btCollisionShape*>(s.target));
  object.setWorldTransform(s.pose);
  BulletHit hit;
  btCollisionWorld::objectQuerySingle(&mover, btTransform(btMatrix3x3::getIdentity(), s.from),
                                      btTransform(btMatrix3x3::getIdentity(), s.from + s.motion), &object,
                                      s.target, s.pose, hit, 0);
  return hit;
}

struct Target {
  const char* what;
  std::function<std::unique_ptr<btCollisionShape>(std::mt19937&)> shape;
  std::function<btQuaternion(std::mt19937&)> turn;
  bool ballOnly;  // a tipped shape, which only a ball meets in closed form
};

float Uniform(std::mt19937& random, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

btQuaternion Upright(std::mt19937&) { return btQuaternion::getIdentity(); }
btQuaternion Heading(std::mt19937& r) { return btQuaternion(btVector3(0, 1, 0), Uniform(r, 0, 6.2832f)); }
btQuaternion AnyTurn(std::mt19937& r) {
  return btQuaternion(btVector3(Uniform(r, -1, 1), Uniform(r, -1, 1), Uniform(r, -1, 1)).normalized(),
                      Uniform(r, 0, 6.2832f));
}
// On its side and turned about the up axis: the box's own z axis stands upright.
btQuaternion OnItsSide(std::mt19937& r) { return Heading(r) * btQuaternion(btVector3(1, 0, 0), 1.5707963f); }

// Random casts of upright capsules and balls past each shape, in random poses, from far, from close,
// along lines that graze the shape, and from starts touching or overlapping it: the closed form stops
// where Bullet's cast stops, to a fiftieth of a millimetre with the same normal, and by brute force
// that is within a millimetre short of the contact; what it misses never touches.
TEST(PrimitiveSweepTest, MeetsBruteForceAndBulletsCastOnEveryShape) {
  const Target targets[] = {
      {"box", [](std::mt19937& r) {
         return std::make_unique<btBoxShape>(btVector3(Uniform(r, 0.2f, 3), Uniform(r, 0.2f, 2), Uniform(r, 0.2f, 3)));
       }, Upright, false},
      {"turned box", [](std::mt19937& r) {
         return std::make_unique<btBoxShape>(btVector3(Uniform(r, 0.2f, 3), Uniform(r, 0.2f, 2), Uniform(r, 0.2f, 3)));
       }, Heading, false},
      {"box on its side", [](std::mt19937& r) {
         return std::make_unique<btBoxShape>(btVector3(Uniform(r, 0.2f, 2), Uniform(r, 0.2f, 2), Uniform(r, 0.2f, 2)));
       }, OnItsSide, false},
      {"thin box (margin below 4 cm)", [](std::mt19937& r) {
         return std::make_unique<btBoxShape>(btVector3(Uniform(r, 0.5f, 2), Uniform(r, 0.05f, 0.2f), Uniform(r, 0.5f, 2)));
       }, Heading, false},
      {"tipped box", [](std::mt19937& r) {
         return std::make_unique<btBoxShape>(btVector3(Uniform(r, 0.2f, 2), Uniform(r, 0.2f, 2), Uniform(r, 0.2f, 2)));
       }, AnyTurn, true},
      {"ball", [](std::mt19937& r) { return std::make_unique<btSphereShape>(Uniform(r, 0.1f, 1.5f)); }, AnyTurn, false},
      {"upright capsule", [](std::mt19937& r) {
         return std::make_unique<btCapsuleShape>(Uniform(r, 0.2f, 0.6f), Uniform(r, 0.1f, 1.5f));
       }, Heading, false},
      {"tipped capsule", [](std::mt19937& r) {
         return std::make_unique<btCapsuleShape>(Uniform(r, 0.1f, 0.5f), Uniform(r, 0.1f, 1.5f));
       }, AnyTurn, true},
  };
  std::mt19937 random(24);
  for (const Target& target : targets) {
    int meets = 0, misses = 0, starts = 0, apartAtTheMillimetre = 0, oneStepApart = 0;
    double worst = 0;
    for (int i = 0; i < 600; ++i) {
      const auto shape = target.shape(random);
      const bool ball = target.ballOnly || i % 4 == 0;
      const float radius = Uniform(random, 0.05f, 0.6f), half = ball ? 0 : Uniform(random, 0.1f, 0.8f);
      std::unique_ptr<btConvexShape> mover;
      if (ball)
        mover = std::make_unique<btSphereShape>(radius);
      else
        mover = std::make_unique<btCapsuleShape>(radius, 2 * half);
      Scene s{shape.get(), btTransform(target.turn(random), btVector3(Uniform(random, -3, 3), Uniform(random, -3, 3),
                                                                         Uniform(random, -3, 3))),
              shape->getMargin(), half, radius,
              btVector3(0, 0, 0), btVector3(0, 0, 0)};
      // Aim at a point on or near the target's surface from a random start; some starts lie close.
      const btVector3 aim = s.pose.getOrigin() + btVector3(Uniform(random, -2, 2), Uniform(random, -2, 2),
                                                           Uniform(random, -2, 2));
      const float away = i % 5 == 0 ? Uniform(random, 0, 0.6f) : Uniform(random, 0.5f, 6);
      s.from = aim + btVector3(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1)).normalized() * away;
      s.motion = (aim - s.from) * Uniform(random, 0.3f, 2.5f);
      if (i % 7 == 0) s.motion = btVector3(s.motion.x(), 0, s.motion.z());  // level walks, as movers do
      if (s.motion.length() < 0.01f) continue;
      const std::string what = std::string(target.what) + " #" + std::to_string(i);

      PrimitiveSweep::Hit hit;
      if (target.ballOnly) {
        const btCapsuleShape capsule(radius, 1);
        EXPECT_EQ(PrimitiveSweep::Cast(capsule, s.from, s.motion, *s.target, s.pose, hit),
                  PrimitiveSweep::Outcome::Unhandled) << what << ": a capsule across a tipped shape is Bullet's";
      }
      const auto outcome = PrimitiveSweep::Cast(*mover, s.from, s.motion, *s.target, s.pose, hit);
      const Truth truth = BruteForce(s);
      if (outcome == PrimitiveSweep::Outcome::Unhandled) {
        // Only where the cores cross at the start.
        EXPECT_LT(Gap(s, 0), -s.radius - s.targetRadius + 1e-4) << what;
        continue;
      }
      const double length = s.motion.length();
      const BulletHit bullet = BulletCast(s, *mover);
      const bool hits = outcome == PrimitiveSweep::Outcome::Hit;
      if (hits != bullet.hasHit()) {
        // Only where a distance lands within rounding of Bullet's millimetre.
        ++apartAtTheMillimetre;
        EXPECT_LT(truth.closest, 1.01e-3) << what;
        continue;
      }
      if (!hits) {
        ++misses;
        // Bullet passes what it starts touching and moves away from.
        if (Gap(s, 0) > 1e-3) {
          EXPECT_GT(truth.closest, 0) << what << ": a cast that meets the shape is not a miss";
        }
        continue;
      }
      // Like Bullet's, it stops at a gap under a millimetre even where the gap would not close.
      EXPECT_LT(truth.closest, 1.001e-3) << what << ": a hit that stays clear";
      ++meets;
      starts += hit.fraction == 0 ? 1 : 0;
      // Within Bullet's millimetre of the contact, on the near side.
      const double gap = Gap(s, hit.fraction);
      if (hit.fraction > 0) {
        EXPECT_GT(gap, -1e-5) << what;
        EXPECT_LT(gap, 1.001e-3) << what;
      } else {
        EXPECT_LT(gap, 1.001e-3) << what;
      }
      // The point lies on the target's surface and, short of an overlap, a mover's radius and the gap
      // from its axis.
      EXPECT_NEAR(CoreDistance(s, hit.point), s.targetRadius, 1e-4) << what;
      const auto fromAxis = [&](double a) { return (hit.point - MoverPoint(s, hit.fraction, a)).length(); };
      if (gap >= 0) {
        EXPECT_NEAR(s.half > 0 ? TernaryMin(-s.half, s.half, fromAxis) : fromAxis(0), s.radius + gap, 1e-4) << what;
      }
      const double apart = std::abs(hit.fraction - bullet.m_closestHitFraction) * length;
      if (apart > 2e-5) {
        // A gap within rounding of the millimetre: one of the two took one step more.
        ++oneStepApart;
        const double bulletGap = Gap(s, bullet.m_closestHitFraction);
        EXPECT_GT(bulletGap, -1e-5) << what;
        EXPECT_LT(bulletGap, 1.001e-3) << what;
        continue;
      }
      worst = std::max(worst, apart);
      EXPECT_GT(hit.normal.dot(bullet.m_hitNormalWorld), 0.9999f) << what;
    }
    std::printf("%s: %d hits (%d at the start), %d misses; against Bullet, %d hit or miss and %d stop a step apart "
                "at its millimetre, the rest within %.2g m\n",
                target.what, meets, starts, misses, apartAtTheMillimetre, oneStepApart, worst);
    EXPECT_GT(meets, 40) << target.what;
    EXPECT_GT(misses, 50) << target.what;
    EXPECT_LE(apartAtTheMillimetre + oneStepApart, 12) << target.what;
  }
}

}  // namespace
