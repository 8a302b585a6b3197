#include <gtest/gtest.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Rotation.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PrimitiveRay.h"
#include "engine/physics/ShapeProximity.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::PrimitiveRay;
using vm::ShapeProximity;

constexpr double kLength = 30.0;

// The brute-force answer from distances alone: how far a point is from a solid convex shape (0 inside)
// is convex along a line, so its least value over the ray is found by narrowing thirds, and the first
// meeting by halving the stretch before it. `distance` is any such function.
struct Truth {
  double closest;             // the least distance from the ray to the shape
  std::optional<double> hit;  // where the ray first touches, when it does
  double stretch = 0;         // how long it stays in (a tangent within rounding stays in for a few µm)
};

Truth BruteForce(const std::function<double(double)>& distance, double length) {
  double low = 0, high = length;
  for (int i = 0; i < 200; ++i) {
    const double a = low + (high - low) / 3, b = high - (high - low) / 3;
    if (distance(a) <= distance(b))
      high = b;
    else
      low = a;
  }
  double at = (low + high) / 2;
  for (double t : {0.0, length})
    if (distance(t) < distance(at)) at = t;
  Truth truth{distance(at), std::nullopt};
  if (truth.closest > 1e-6) return truth;
  if (distance(0) <= 1e-6) {
    truth.hit = 0;
    return truth;
  }
  double outside = 0, inside = at;
  for (int i = 0; i < 100; ++i) {
    const double mid = (outside + inside) / 2;
    (distance(mid) <= 1e-6 ? inside : outside) = mid;
  }
  truth.hit = inside;
  double in = at, out = length;
  if (distance(out) <= 1e-6) return truth.stretch = length - inside, truth;
  for (int i = 0; i < 100; ++i) {
    const double mid = (in + out) / 2;
    (distance(mid) <= 1e-6 ? in : out) = mid;
  }
  truth.stretch = in - inside;
  return truth;
}

// Within rounding of a tangent, either answer is right. A line 4 µm into a ball of 0.3 m (rounding,
// for points 10 m out in floats) stays in for 3 mm; one a millimetre past a box's edge, for 2 mm or more.
bool Tangent(const Truth& truth, double roundingStretch) {
  if (!truth.hit) return truth.closest < 1e-4;
  return *truth.hit > 0 && truth.stretch < roundingStretch;
}

btVector3 RandomUnit(std::mt19937& random) {
  std::normal_distribution<float> normal;
  btVector3 v;
  do v = btVector3(normal(random), normal(random), normal(random));
  while (v.length2() < 1e-6f);
  return v.normalized();
}

float Uniform(std::mt19937& random, float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

struct Shape {
  std::string name;
  std::unique_ptr<btCollisionShape> shape;
  // Points on the surface where a ray may graze: corners, edges, the rim seen from a side.
  std::function<btVector3(std::mt19937&)> rim;
  double roundingStretch = 5e-3;  // see Tangent
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  shapes.push_back({"box", std::make_unique<btBoxShape>(btVector3(1.5f, 0.4f, 0.8f)), [](std::mt19937& r) {
                      // A point on an edge or corner: two or three coordinates at their limits.
                      const btVector3 h(1.5f, 0.4f, 0.8f);
                      btVector3 p(Uniform(r, -h.x(), h.x()), Uniform(r, -h.y(), h.y()), Uniform(r, -h.z(), h.z()));
                      const int free = static_cast<int>(r() % 4);  // 3: a corner
                      for (int i = 0; i < 3; ++i)
                        if (i != free) p[i] = (r() & 1) ? h[i] : -h[i];
                      return p;
                    },
                    2e-4});
  shapes.push_back({"thin box", std::make_unique<btBoxShape>(btVector3(2.0f, 0.02f, 2.0f)), [](std::mt19937& r) {
                      return btVector3((r() & 1) ? 2.0f : -2.0f, (r() & 1) ? 0.02f : -0.02f, Uniform(r, -2, 2));
                    },
                    2e-4});
  shapes.push_back({"ball", std::make_unique<btSphereShape>(0.7f), [](std::mt19937& r) { return RandomUnit(r) * 0.7f; }});
  const auto capsuleRim = [](int axis) {
    return [axis](std::mt19937& r) {
      btVector3 p = RandomUnit(r) * 0.3f;
      p[axis] += (p[axis] > 0 ? 0.6f : -0.6f) * Uniform(r, 0, 1.5f);
      p[axis] = std::clamp(p[axis], -0.9f, 0.9f);
      btVector3 spine(0, 0, 0);
      spine[axis] = std::clamp(p[axis], -0.6f, 0.6f);
      return spine + (p - spine).normalized() * 0.3f;
    };
  };
  shapes.push_back({"capsule y", std::make_unique<btCapsuleShape>(0.3f, 1.2f), capsuleRim(1)});
  shapes.push_back({"capsule x", std::make_unique<btCapsuleShapeX>(0.3f, 1.2f), capsuleRim(0)});
  shapes.push_back({"capsule z", std::make_unique<btCapsuleShapeZ>(0.3f, 1.2f), capsuleRim(2)});
  return shapes;
}

enum class Kind { kRandom, kAimed, kGrazing, kInside };

// Random rays of each kind against each shape in a random pose, each compared with the brute-force
// answer: hit or miss, the distance, and a normal on the surface facing the ray.
TEST(PrimitiveRayTest, MatchesBruteForceForEveryShape) {
  std::mt19937 random(24);
  for (const Shape& s : Shapes()) {
    int hits = 0, misses = 0, graze = 0, inside = 0, unsure = 0;
    for (int n = 0; n < 4000; ++n) {
      const Kind kind = static_cast<Kind>(n % 4);
      btQuaternion turn(RandomUnit(random), Uniform(random, 0, 6.3f));
      const btTransform pose(turn, btVector3(Uniform(random, -5, 5), Uniform(random, -5, 5), Uniform(random, -5, 5)));
      btVector3 origin = pose.getOrigin() + RandomUnit(random) * Uniform(random, 2.5f, 12);
      btVector3 direction = RandomUnit(random);
      if (kind == Kind::kAimed) {
        direction = (pose(s.rim(random) * Uniform(random, 0, 0.95f)) - origin).normalized();
      } else if (kind == Kind::kGrazing) {
        // Just past the rim or just inside it, by a millimetre across the ray.
        const btVector3 target = pose(s.rim(random));
        direction = (target - origin).normalized();
        const btVector3 across = direction.cross(RandomUnit(random)).normalized();
        direction = (target + across * ((random() & 1) ? 1e-3f : -1e-3f) - origin).normalized();
        ++graze;
      } else if (kind == Kind::kInside) {
        origin = pose(s.rim(random) * Uniform(random, 0, 0.99f));
      }
      const auto distance = [&](double t) {
        const btVector3 p = origin + direction * static_cast<btScalar>(t);
        return static_cast<double>((ShapeProximity::ClosestPoint(*s.shape, pose, p) - p).length());
      };
      const Truth truth = BruteForce(distance, kLength);
      const auto hit = PrimitiveRay::Cast(*s.shape, pose, origin, direction, kLength);
      const std::string where = s.name + " ray " + std::to_string(n);
      if (Tangent(truth, s.roundingStretch)) {
        ++unsure;
        continue;
      }
      ASSERT_EQ(hit.has_value(), truth.hit.has_value())
          << where << ", passing " << truth.closest << " clear";
      if (!hit) {
        ++misses;
        continue;
      }
      ++hits;
      if (*truth.hit == 0) ++inside;
      // Not later than the brute force's first touch, and on the surface: a ray at a glancing angle
      // nears a face slowly, so the brute force's own threshold puts its touch late.
      EXPECT_LE(hit->distance, *truth.hit + 2e-3) << where;
      EXPECT_LE(distance(hit->distance), 2e-4) << where;
      EXPECT_NEAR(hit->normal.length(), 1, 1e-4) << where;
      if (hit->distance > 0) {
        EXPECT_LE(hit->normal.dot(direction), 1e-4f) << where;
        const btVector3 point = origin + direction * hit->distance;
        // The normal leads out of the shape: a step along it leaves the surface.
        const btVector3 out = point + hit->normal * 0.01f;
        EXPECT_GT((ShapeProximity::ClosestPoint(*s.shape, pose, out) - out).length(), 0.009f) << where;
      } else {
        EXPECT_NEAR(hit->normal.dot(direction), -1, 1e-4) << where;
      }
    }
    // Every kind was met often enough for the comparison to mean something.
    EXPECT_GT(hits, 1500) << s.name;
    EXPECT_GT(misses, 500) << s.name;
    EXPECT_GT(inside, 900) << s.name;
    EXPECT_LT(unsure, 60) << s.name;
    EXPECT_EQ(graze, 1000);
  }
}

// Exactly on a face, an edge or a corner, along it: touching counts, as a point on the surface is inside.
TEST(PrimitiveRayTest, RaysAlongAFaceOrEdgeTouchIt) {
  const btBoxShape box(btVector3(1, 1, 1));
  const btTransform pose = btTransform::getIdentity();
  struct Case {
    btVector3 origin, direction;
    std::optional<float> distance;
  };
  const Case cases[] = {
      {{-5, 1, 0}, {1, 0, 0}, 4.0f},       // along the top face
      {{-5, 1, 1}, {1, 0, 0}, 4.0f},       // along an edge
      {{-5, 1.0001f, 0}, {1, 0, 0}, {}},   // just above the face
      {{1, 1, -5}, {0, 0, 1}, 4.0f},       // along the edge of two faces
      {{3, 3, 3}, btVector3(-1, -1, -1).normalized(), std::sqrt(12.0f)},  // into a corner
      {{0, 0, -5}, {0, 0, 1}, 4.0f},       // square to a face
      {{0, 0, 5}, {0, 0, 1}, {}},          // away from it
      {{0, 0, -5}, {0, 0, 1}, 4.0f},
  };
  for (const Case& c : cases) {
    const auto hit = PrimitiveRay::Cast(box, pose, c.origin, c.direction, 10);
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.origin.x() << "," << c.origin.y() << "," << c.origin.z();
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.distance, 1e-5);
    }
  }
  // Out of reach: the length is a limit.
  EXPECT_FALSE(PrimitiveRay::Cast(box, pose, {0, 0, -5}, {0, 0, 1}, 3.99f));
  EXPECT_TRUE(PrimitiveRay::Cast(box, pose, {0, 0, -5}, {0, 0, 1}, 4.0f));
}

class PrimitiveRayWorldTest : public vmtest::PhysicsTest {};

// The engine's RayCast over a yard of turned boxes, balls, capsules and a body of two parts gives
// the brute-force nearest of all colliders, for rays that start outside everything.
TEST_F(PrimitiveRayWorldTest, RayCastIsTheNearestOfEveryColliderByBruteForce) {
  std::mt19937 random(7);
  std::vector<vm::Collider*> colliders;
  for (int i = 0; i < 60; ++i) {
    vm::SceneObject& o = Object("thing" + std::to_string(i), {Uniform(random, -10, 10), Uniform(random, 0, 4),
                                                             Uniform(random, -10, 10)});
    const btQuaternion turn(RandomUnit(random), Uniform(random, 0, 6.3f));
    o.transform().SetRotation(vm::Quaternion(turn.w(), turn.x(), turn.y(), turn.z()));
    if (i % 3 == 0) {
      auto* box = o.AddComponent<vm::BoxCollider>();
      box->size = {Uniform(random, 0.2f, 3), Uniform(random, 0.2f, 3), Uniform(random, 0.2f, 3)};
      colliders.push_back(box);
    } else if (i % 3 == 1) {
      auto* ball = o.AddComponent<vm::SphereCollider>();
      ball->radius = Uniform(random, 0.2f, 1.2f);
      colliders.push_back(ball);
    } else {
      auto* capsule = o.AddComponent<vm::CapsuleCollider>();
      capsule->radius = Uniform(random, 0.1f, 0.5f);
      capsule->height = Uniform(random, 1.2f, 3);
      capsule->direction = static_cast<int>(random() % 3);
      colliders.push_back(capsule);
    }
  }
  vm::SceneObject& body = Object("body", {0, 6, 0});
  body.AddComponent<vm::RigidBody>()->isKinematic = true;
  for (int i = 0; i < 2; ++i) {
    vm::SceneObject& part = Object("part" + std::to_string(i), {i ? 1.0f : -1.0f, 0, 0}, 0, &body.transform());
    part.transform().SetLocalPosition({i ? 1.0f : -1.0f, 0, 0});
    auto* box = part.AddComponent<vm::BoxCollider>();
    box->size = {1, 0.5f, 0.7f};
    colliders.push_back(box);
  }
  Step();
  int hits = 0, tested = 0;
  for (int n = 0; n < 600; ++n) {
    const vm::Vector3 origin(Uniform(random, -14, 14), Uniform(random, -2, 8), Uniform(random, -14, 14));
    bool outside = true;
    for (vm::Collider* c : colliders) outside = outside && vm::Magnitude(c->ClosestPoint(origin) - origin) > 1e-3f;
    if (!outside) continue;
    const vm::Vector3 direction = vm::FromBullet(RandomUnit(random));
    std::optional<double> nearest;
    vm::Collider* nearestCollider = nullptr;
    bool close = false;
    for (vm::Collider* c : colliders) {
      const auto distance = [&](double t) {
        const vm::Vector3 p = origin + direction * static_cast<float>(t);
        return static_cast<double>(vm::Magnitude(c->ClosestPoint(p) - p));
      };
      const Truth truth = BruteForce(distance, 25);
      if (Tangent(truth, 5e-3)) close = true;
      if (truth.hit && (!nearest || *truth.hit < *nearest)) {
        nearest = truth.hit;
        nearestCollider = c;
      }
    }
    if (close) continue;
    ++tested;
    const auto hit = world.RayCast(origin, direction, 25);
    ASSERT_EQ(hit.has_value(), nearest.has_value()) << "ray " << n;
    if (!hit) continue;
    ++hits;
    EXPECT_LE(hit->distance, *nearest + 1e-3) << "ray " << n;
    const vm::Vector3 point = origin + direction * hit->distance;
    EXPECT_LE(vm::Magnitude(hit->collider->ClosestPoint(point) - point), 1e-4f) << "ray " << n;
    // Another collider may be touched within rounding of the same distance.
    if (hit->distance < *nearest - 1e-3) ADD_FAILURE() << "ray " << n << " stops early";
    else if (std::abs(hit->distance - *nearest) > 1e-3) {
      EXPECT_EQ(hit->collider, nearestCollider) << "ray " << n;
    }
  }
  EXPECT_GT(tested, 400);
  EXPECT_GT(hits, 60);
}

}  // namespace
