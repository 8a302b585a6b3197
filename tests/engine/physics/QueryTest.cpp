/*
 * Checks which collider a ray, line, swept sphere or overlap query reports, and at what distance,
 * point and normal. The tests put colliders in a scene through the shared fixture, call Step() so
 * the physics world takes them in, then query that world and compare the answer with positions
 * worked out by hand. Some also go through the static vm::Physics calls, which must give the same
 * answers as the fixture's world. Layer masks, the trigger setting and an excluded transform
 * narrow what a query may see, and later tests change, disable or destroy colliders between
 * queries to check that the answers follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::LayerMask;
using vm::Layers;
using vm::QueryTriggers;
using vm::Vector3;
using vm::test::VectorNear;

// Layers as a game might use them; the engine gives none a meaning.
constexpr int kWalls = 16;
constexpr int kEmpty = 4;  // nothing is put on it
constexpr int kWalker = 9;
constexpr int kParts = 14;

class QueryTest : public vmtest::PhysicsTest {};

// Both boxes are 1 m deep, so their near faces lie half a metre before their centres: 5 - 0.5 =
// 4.5 and 10 - 0.5 = 9.5. Masking out kWalls removes the nearer box and lets the same ray reach
// the one behind it.
TEST_F(QueryTest, RayHitsTheNearestOfTwoBoxesAndSkipsMaskedLayers) {
  vm::BoxCollider& near = Box("near", {0, 0, 5}, {1, 1, 1}, kWalls);
  vm::BoxCollider& far = Box("far", {0, 0, 10}, {1, 1, 1}, Layers::kDefault);
  Step();

  auto hit = world.RayCast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_TRUE(VectorNear(hit->point, {0, 0, 4.5f}, 1e-3f));
  EXPECT_TRUE(VectorNear(hit->normal, {0, 0, -1}, 1e-3f));
  EXPECT_EQ(hit->transform, &near.transform());

  hit = world.RayCast({0, 0, 0}, {0, 0, 1}, 100, ~LayerMask::Of(kWalls));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &far);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "short of the nearest";
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(kEmpty)));
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 0}, 100)) << "a zero direction hits nothing";
  // The shortcut goes through the running engine's world.
  EXPECT_EQ(vm::Physics::RayCast({0, 0, 0}, {0, 0, 1})->collider, &near);
}

// Whether a segment meets the cube of half size h, in the cube's frame.
bool SegmentMeetsCube(Vector3 a, Vector3 b, float h) {
  // The stretch of the segment still inside every slab checked so far, as fractions of its length.
  // Each axis can only narrow it. Along one axis, a = -3, b = 3 and h = 1 give u = 2/6 and v =
  // 4/6, so the middle third is inside that slab.
  float enter = 0, leave = 1;
  for (int k = 0; k < 3; ++k) {
    const float d = b[k] - a[k];
    // Parallel to this pair of faces, the segment is between them for its whole length or not at
    // all, and the division below would blow up. When a and b are the same point every axis comes
    // through here, which turns the function into a point-in-cube test.
    if (std::abs(d) < 1e-9f) {
      if (std::abs(a[k]) > h) return false;
      continue;
    }
    float u = (-h - a[k]) / d, v = (h - a[k]) / d;
    // A segment running towards the negative side crosses the far face first, so the two crossings
    // are put in order before they narrow the range.
    if (u > v) std::swap(u, v);
    enter = std::max(enter, u);
    leave = std::min(leave, v);
  }
  // Equality counts as a meeting, so a segment that only touches an edge or corner passes.
  return enter <= leave;
}

// Lines through a turned box hit it and lines passing clear of it do not (the ray test's default
// convex cast reported hits up to metres clear of a turned box).
TEST_F(QueryTest, LinesMeetATurnedBoxExactlyWhereItIs) {
  // The box's half size is 1, and the lines are judged in its own frame, where the turn drops out.
  // Lines that reach the 0.98 cube must hit and lines that miss the 1.02 cube must not; those in
  // between graze the surface, where rounding could decide either way, and are not judged.
  vm::BoxCollider& box = Box("crate", {0, 1, 0}, {2, 2, 2});
  box.transform().SetRotation(vm::Quaternion(glm::radians(Vector3(20, 37, 10))));
  Step();
  // A fixed seed repeats the same lines on each run, so a failure can be reproduced.
  vm::Random::Seed(5);
  int through = 0, wrong = 0;
  for (int i = 0; i < 200000; ++i) {
    const Vector3 a(vm::Random::Range(-15.f, 15.f), vm::Random::Range(-5.f, 8.f), vm::Random::Range(-15.f, 15.f));
    const Vector3 b(vm::Random::Range(-15.f, 15.f), vm::Random::Range(-5.f, 8.f), vm::Random::Range(-15.f, 15.f));
    const Vector3 la = box.transform().InverseTransformPoint(a), lb = box.transform().InverseTransformPoint(b);
    if (SegmentMeetsCube(la, la, 1.05f) || SegmentMeetsCube(lb, lb, 1.05f)) continue;  // ends inside or on it
    const bool hit = world.LineCast(a, b).has_value();
    if (SegmentMeetsCube(la, lb, 0.98f)) {
      ++through;
      wrong += !hit;
    } else if (!SegmentMeetsCube(la, lb, 1.02f)) {
      wrong += hit;
    }
  }
  // Keeps the check below from passing emptily: with few lines through the box, a count of no
  // wrong answers would say little about missed hits.
  EXPECT_GT(through, 3000);
  EXPECT_EQ(wrong, 0);
}

TEST_F(QueryTest, AQueryWithoutAMaskLooksThroughTheWorldsDefaultMask) {
  constexpr int kHidden = 2;
  vm::BoxCollider& hidden = Box("hidden", {0, 0, 5}, {1, 1, 1}, kHidden);
  Step();
  ASSERT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1})) << "until told otherwise, queries see every layer";
  world.SetDefaultQueryMask(~LayerMask::Of(kHidden));
  std::vector<vm::Collider*> found;
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {0, 0, 10}));
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}));
  EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.2f, found), 0);
  EXPECT_FALSE(vm::Physics::RayCast({0, 0, 0}, {0, 0, 1})) << "nor through the running engine's world";
  EXPECT_FALSE(vm::Physics::LineCast({0, 0, 0}, {0, 0, 10}));
  EXPECT_FALSE(vm::Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}));
  EXPECT_EQ(vm::Physics::OverlapSphere({0, 0, 5}, 0.2f, found), 0);
  // The distance is spelled out only because the mask comes after it in the argument list.
  auto hit = world.RayCast({0, 0, 0}, {0, 0, 1}, vm::kInfinity, LayerMask::Everything());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &hidden) << "a mask given is the mask used";
  EXPECT_EQ(vm::Physics::OverlapSphere({0, 0, 5}, 0.2f, found, LayerMask::Of(kHidden)), 1);
}

// A ray or line that starts inside a solid shape is stopped by it at once, unless the query excludes
// its object; a mesh is a surface, with no inside to start in.
TEST_F(QueryTest, RayAndLineStartingInsideASolidReportItAtZeroUnlessExcluded) {
  // Spans x from -10 to 30, y from -2 to 2 and z from 5.5 to 6.5, so it stands behind all the
  // shapes below. The slanted ray also meets it: by z = 5.5 it has climbed only 1.1 m.
  vm::BoxCollider& wall = Box("wall", {10, 0, 6}, {40, 4, 1}, kWalls);
  // One of each kind, a few metres apart, in front of the wall.
  Object("box", {0, 0, 0}).AddComponent<vm::BoxCollider>()->size = {2, 2, 2};
  Object("ball", {3, 0, 0}).AddComponent<vm::SphereCollider>()->radius = 1;
  Object("pill", {6, 0, 0}).AddComponent<vm::CapsuleCollider>();
  Object("player", {9, 0, 0}, kWalker).AddComponent<vm::CapsuleMover>();
  vm::SceneObject& enemy = Object("enemy", {12, 0, 0}, kParts);
  enemy.AddComponent<vm::RigidBody>()->isKinematic = true;
  Object("chest", {12, 0, 0}, kParts, &enemy.transform()).AddComponent<vm::BoxCollider>();
  // A closed mesh: a cube of 12 triangles, 1.5 m across.
  auto* mesh = Object("crate", {15, 0, 0}).AddComponent<vm::MeshCollider>();
  // The low three bits of i choose the sign of x, y and z, so corner 5 (binary 101) is (0.75,
  // -0.75, 0.75). The index triples below depend on this numbering.
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back(Vector3(i & 1 ? 0.75f : -0.75f, i & 2 ? 0.75f : -0.75f, i & 4 ? 0.75f : -0.75f));
  // Two triangles to a face, each wound counter-clockwise as seen from outside. The crate case
  // expects these faces to stop a ray from outside yet let one from the centre out, so keep the
  // winding consistent when editing.
  mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  Step();

  struct Case {
    const char* name;
    const char* excluded;  // the object the query passes over: the shape's own, or its body's
    bool solid;
  };
  // The chest is excluded through its parent, the enemy, which holds the rigid body, so that case
  // checks that excluding a body also passes over a collider on a child object.
  for (const Case c : {Case{"box", "box", true}, Case{"ball", "ball", true}, Case{"pill", "pill", true},
                       Case{"player", "player", true}, Case{"chest", "enemy", true}, Case{"crate", "crate", false}}) {
    SCOPED_TRACE(c.name);
    vm::SceneObject* target = scene.Find(c.name);
    ASSERT_NE(target, nullptr);
    const vm::Transform* excluded = &scene.Find(c.excluded)->transform();
    const Vector3 centre = target->transform().position();
    // It blocks a ray from outside, unless excluded.
    auto hit = world.RayCast(centre + Vector3(0, 0, -3), {0, 0, 1}, 100, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), target);
    hit = world.RayCast(centre + Vector3(0, 0, -3), {0, 0, 1}, 100, LayerMask::Everything(), QueryTriggers::Ignore,
                        excluded);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
    // From inside, straight or slanted, a solid is hit where the ray starts.
    for (Vector3 direction : {Vector3(0, 0, 1), Vector3(0.1f, 0.2f, 1)}) {
      hit = world.RayCast(centre, direction, 100, LayerMask::Everything());
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->collider, c.solid ? target->GetComponent<vm::Collider>() : &wall);
      if (!c.solid) continue;
      // Exactly zero, not merely close: the start itself is the hit, with no travel to round.
      EXPECT_EQ(hit->distance, 0);
      EXPECT_TRUE(VectorNear(hit->point, centre, 1e-6f));
      // No surface is crossed at the start, so the normal is expected to point straight back along
      // the ray. The slanted direction is about 1.025 long, hence the normalizing.
      EXPECT_TRUE(VectorNear(hit->normal, -vm::Normalized(direction), 1e-5f));
    }
    // Ends at z = 5, half a metre before the wall's face at 5.5, so a hit can only come from the
    // shape around the start.
    auto line = world.LineCast(centre, centre + Vector3(0, 0, 5), LayerMask::Everything());
    EXPECT_EQ(line.has_value(), c.solid) << "the line ends before the wall";
    // Excluded, it is passed through: the ray and the line reach the wall.
    hit = world.RayCast(centre, {0, 0, 1}, 100, LayerMask::Everything(), QueryTriggers::Ignore, excluded);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
    line = world.LineCast(centre, centre + Vector3(0, 0, 20), LayerMask::Everything(), QueryTriggers::Ignore, excluded);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->collider, &wall);
    EXPECT_NEAR(line->distance, 5.5f, 1e-3f);
    // Off the mask it is passed through as well.
    EXPECT_EQ(world.RayCast(centre, {0, 0, 1}, 100, ~LayerMask::Of(target->layer()))->collider, &wall);
  }
}

// Inside two shapes at once, excluding one leaves the other; inside a trigger only when asked.
TEST_F(QueryTest, ARayStartingInsideSeveralReportsOneThatIsNotExcludedAndTriggersOnlyWhenAsked) {
  vm::SceneObject& shooter = Object("shooter", {0, 1, 0}, kWalker);
  shooter.AddComponent<vm::CapsuleMover>();
  vm::BoxCollider& hand = *Object("hand", {0, 1, 0.2f}, kWalker, &shooter.transform()).AddComponent<vm::BoxCollider>();
  hand.size = {0.5f, 0.5f, 0.5f};
  vm::BoxCollider& body = Box("body", {0, 1, 0.5f}, {1, 2, 1}, kParts);
  vm::BoxCollider& zone = Box("zone", {0, 1, 0}, {6, 6, 6});
  zone.isTrigger = true;
  Step();
  const Vector3 eye(0, 1.1f, 0.1f);  // in the shooter's capsule, its hand and the body
  // Excluding the shooter must also pass over the hand, a child of it. Exclusion runs down the
  // hierarchy and not up, as the next query shows by excluding only the hand.
  auto hit = world.RayCast(eye, {0, 0, 1}, 100, LayerMask::Everything(), QueryTriggers::Ignore, &shooter.transform());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &body);
  EXPECT_EQ(hit->distance, 0);
  hit = world.RayCast(eye, {0, 0, 1}, 100, LayerMask::Everything(), QueryTriggers::Ignore, &hand.transform());
  ASSERT_TRUE(hit);
  // Two colliders still hold the start at distance zero, and which of them is reported is left
  // open.
  EXPECT_NE(hit->collider, &hand) << "excluding the hand leaves its parent's capsule and the body";
  EXPECT_EQ(hit->distance, 0);
  // Starts inside the zone, which reaches from z = -3 to 3, but short of the body, whose near face
  // is at z = 0.
  hit = world.RayCast({0, 1, -2}, {0, 0, 1}, 100, LayerMask::Everything(), QueryTriggers::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &zone);
  EXPECT_EQ(hit->distance, 0);
}

TEST_F(QueryTest, HitsOnABodyPartReportTheBodyTransformAndObeyThePartsLayer) {
  vm::SceneObject& enemy = Object("enemy", {0, 0, 5});
  vm::RigidBody& body = *enemy.AddComponent<vm::RigidBody>();
  body.isKinematic = true;
  // The position is in world space even though a parent is given: the ray below at y = 1.5 meets
  // the head 4.5 m out, half a metre before z = 5.
  vm::SceneObject& head = Object("head", {0, 1.5f, 5}, kParts, &enemy.transform());
  vm::SphereCollider& skull = *head.AddComponent<vm::SphereCollider>();
  vm::SceneObject& legs = Object("legs", {0, 0, 5}, Layers::kDefault, &enemy.transform());
  legs.AddComponent<vm::BoxCollider>();
  Step();

  auto hit = world.RayCast({0, 1.5f, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &skull);
  EXPECT_EQ(hit->rigidbody, &body);
  EXPECT_EQ(hit->transform, &enemy.transform());
  EXPECT_EQ(skull.attachedRigidbody(), &body);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

  EXPECT_FALSE(world.RayCast({0, 1.5f, 0}, {0, 0, 1}, 100, ~LayerMask::Of(kParts)))
      << "the legs share the head's compound, but the mask looks at the head's own layer";
  EXPECT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}, 100, ~LayerMask::Of(kParts)));
}

TEST_F(QueryTest, TriggersAreSeenOnlyWhenAsked) {
  vm::BoxCollider& zone = Box("zone", {0, 0, 5}, {2, 2, 2});
  zone.isTrigger = true;
  vm::BoxCollider& wall = Box("wall", {0, 0, 9}, {2, 2, 2});
  Step();
  EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, 1})->collider, &wall);
  // The default mask is passed explicitly only to reach the trigger argument after it, so the
  // trigger setting is all that differs from the query above.
  EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, 1}, 100, world.defaultQueryMask(), QueryTriggers::Collide)->collider, &zone);
  EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1})->collider, &wall);
  std::vector<vm::Collider*> found;
  EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.5f, found), 0);
  EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.5f, found, world.defaultQueryMask(), QueryTriggers::Collide), 1);
}

// The post's near edge is at x = 0.55, z = 4.75, so a ray along x = 0 and a 0.2 m ball both pass
// it. The 0.6 m ball touches that edge when its centre is sqrt(0.36 - 0.3025) = 0.24 m short of
// it, at a distance of about 4.51, which is why the bounds below lie on either side of that.
TEST_F(QueryTest, SphereCastTouchesWhatARayWouldMiss) {
  vm::BoxCollider& post = Box("post", {0.8f, 0, 5}, {0.5f, 4, 0.5f});
  Step();
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}));
  auto hit = world.SphereCast({0, 0, 0}, 0.6f, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &post);
  EXPECT_NEAR(hit->point.x, 0.55f, 0.02f) << "where the ball touches the post's near edge";
  EXPECT_GT(hit->distance, 4.0f);
  EXPECT_LT(hit->distance, 4.75f);
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}));
}

TEST_F(QueryTest, OverlapSphereFindsEveryColliderItsVolumeReaches) {
  Box("crate", {0, 0, 0}, {2, 2, 2});  // faces at |x| = 1
  Object("barrel", {3, 0, 0}).AddComponent<vm::SphereCollider>()->radius = 1;
  Box("far", {20, 0, 0}, {1, 1, 1});
  Step();
  struct Case {
    Vector3 centre;
    float radius;
    int expected;
  };
  // The crate's face is at x = 1 and the barrel's surface at x = 2, so from x = 1.5 a sphere needs
  // a radius over 0.5 to reach them. In the corner case the sphere's bounding box does overlap the
  // crate, so a test of boxes alone would wrongly count it.
  const Case cases[] = {
      {{1.5f, 0, 0}, 0.45f, 0},  // between them, touching neither
      {{1.5f, 0, 0}, 0.55f, 2},  // past the crate's face and the barrel's surface
      {{1.9f, 1.9f, 0}, 1.0f, 0},  // near the crate's corner, but not reaching it (1.27 away)
      {{0, 0, 0}, 0.1f, 1},      // deep inside the crate
  };
  // Shared by all the cases and not cleared between them, so each query must replace the old
  // contents: the third case expects an empty list right after the second has filled it with two.
  std::vector<vm::Collider*> found;
  found.reserve(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(world.OverlapSphere(c.centre, c.radius, found), c.expected);
    EXPECT_EQ(static_cast<int>(found.size()), c.expected);
  }
}

// Three boxes stand in line, so the name of the first one hit tells which colliders are still in
// the world. Enabling and activating are checked with no Step() in between and must take effect at
// once, while the single Destroy is given a step first.
TEST_F(QueryTest, CollidersLeaveQueriesWhenDisabledDeactivatedOrDestroyed) {
  vm::BoxCollider& box = Box("box", {0, 0, 5}, {1, 1, 1});
  vm::SceneObject& holder = Object("holder", {0, 0, 8});
  Object("inner", {0, 0, 8}, 0, &holder.transform()).AddComponent<vm::BoxCollider>();
  Box("back", {0, 0, 12}, {1, 1, 1});
  Step();
  auto hitName = [&] {
    auto hit = world.RayCast({0, 0, 0}, {0, 0, 1});
    return hit ? hit->collider->object().name() : std::string("nothing");
  };
  EXPECT_EQ(hitName(), "box");
  box.SetEnabled(false);
  EXPECT_EQ(hitName(), "inner");
  box.SetEnabled(true);
  EXPECT_EQ(hitName(), "box") << "back in as soon as it is enabled";
  scene.Destroy(box.object());
  Step();
  EXPECT_EQ(hitName(), "inner");
  // Only the parent is switched off, yet the collider sits on its child, so the child's collider
  // must leave and return with the parent.
  holder.SetActive(false);
  EXPECT_EQ(hitName(), "back");
  holder.SetActive(true);
  EXPECT_EQ(hitName(), "inner");
  scene.DestroyAll(false);
  EXPECT_EQ(hitName(), "nothing");
  EXPECT_EQ(world.standaloneColliderCount(), 0);
}

TEST_F(QueryTest, AStaticColliderMovedByGameCodeIsFoundWhereItWent) {
  vm::BoxCollider& door = Box("door", {0, 0, 5}, {2, 2, 0.2f});
  Step();
  door.transform().SetPosition({10, 0, 5});
  // Carries the new position into the world without a step, so the two queries below see the door
  // at its new place straight away.
  world.SyncTransforms();
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(world.RayCast({10, 0, 0}, {0, 0, 1}));
  // Now 30 m wide about x = 10, the door spans x from -5 to 25 and blocks the ray at x = 0 again,
  // which shows that the new size was taken up.
  door.size = {30, 2, 0.2f};  // fields changed after it joined: the next step rebuilds the shape
  Step();
  EXPECT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
