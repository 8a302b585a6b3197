/*
 * Builds a small parent and child hierarchy in a real engine scene and checks world and local
 * poses against values worked out by hand. Each test gets a new fixture, so the two objects start
 * unposed. Most tests pose the parent first and then read the child or a third object through it,
 * since world values depend on the ancestors at the time of reading. Vectors are compared with a
 * tolerance, while hierarchy links are compared by address.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

void ExpectNear(vm::Vector3 actual, vm::Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
 protected:
  vm::Engine engine;
  // Members are built in declaration order, so the engine must come before the two references, and
  // the parent before the child that names it. The references point into objects the scene owns,
  // so they are valid only while the engine lives.
  vm::Transform& parent = engine.scene().CreateObject("parent").transform();
  vm::Transform& child = engine.scene().CreateObject("child", &parent).transform();
};

// Parent at (10,0,0), yawed 90 degrees (its +Z faces world +X), scaled 2: a child at local (0,0,1)
// sits two metres along world +X from the parent.
TEST_F(TransformTest, ChildPoseComposesParentTranslationRotationAndScale) {
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.position(), {12, 0, 0}, "position");
  ExpectNear(child.forward(), {1, 0, 0}, "forward follows the parent's yaw");
  ExpectNear(child.right(), {0, 0, -1}, "right");
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1}, "inverse");
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0}, "vector takes scale");

  // The world offset from the parent is (0,5,0). The yaw leaves Y alone and the scale of 2 divides
  // it, giving local Y 2.5.
  child.SetPosition({10, 5, 0});
  ExpectNear(child.localPosition(), {0, 2.5f, 0}, "world set becomes local");
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  parent.SetPosition({0, 0, 5});
  parent.SetEulerAngles({0, 180, 0});
  vm::Transform& loose = engine.scene().CreateObject("loose").transform();
  loose.SetPosition({1, 0, 5});

  // With true the world pose stays and the local one is recomputed: the offset (1,0,0) seen from a
  // parent yawed 180 degrees becomes (-1,0,0).
  loose.SetParent(&parent, true);
  ExpectNear(loose.position(), {1, 0, 5}, "keepWorld");
  ExpectNear(loose.localPosition(), {-1, 0, 0}, "seen from a parent turned around");

  // With false the local numbers stay and are read against the world, so the object jumps from x 1
  // to x -1. The parent is left with the fixture's child alone.
  loose.SetParent(nullptr, false);
  ExpectNear(loose.position(), {-1, 0, 0}, "local pose kept, now in world space");
  EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(TransformTest, ParentingIntoItsOwnSubtreeIsRefused) {
  // The child already hangs under the parent, so accepting this would close a loop and root()
  // could never reach a top.
  parent.SetParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(child.parent(), &parent);
  EXPECT_EQ(&child.root(), &parent);
}

TEST_F(TransformTest, RotateInSelfOrWorldSpace) {
  parent.SetEulerAngles({0, 90, 0});
  child.SetLocalRotation(vm::QuaternionIdentity());
  child.Rotate({90, 0, 0}, vm::Space::Self);  // pitch about its own right axis (world -Z)
  ExpectNear(child.forward(), {0, -1, 0}, "self pitch tips the nose down");

  vm::Transform& t = engine.scene().CreateObject("t").transform();
  t.SetEulerAngles({0, 90, 0});
  t.Rotate(vm::Vector3(1, 0, 0), 90, vm::Space::World);  // about world X, which t faces along
  ExpectNear(t.forward(), {1, 0, 0}, "a turn about the axis it faces keeps its forward");
  ExpectNear(t.up(), {0, 0, 1}, "and rolls its up");
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  parent.SetPosition({1, 1, 1});
  parent.LookAt(vm::Vector3(1, 1, 11));
  ExpectNear(parent.forward(), {0, 0, 1}, "ahead");
  // The direction is (-10,0,0), a yaw of -90 degrees, which eulerAngles reports as 270.
  parent.LookAt(vm::Vector3(-9, 1, 1));
  ExpectNear(parent.forward(), {-1, 0, 0}, "to the left");
  EXPECT_NEAR(parent.eulerAngles().y, 270, 1e-3f);
  parent.LookAt(vm::Vector3(1, 1, 1));  // at itself: unchanged
  ExpectNear(parent.forward(), {-1, 0, 0}, "unchanged");
}

TEST_F(TransformTest, FindWalksChildNames) {
  vm::Transform& grand = engine.scene().CreateObject("grand", &child).transform();
  // Find takes a slash-separated path and matches direct children at each step, so a bare "grand"
  // is not found from two levels up.
  EXPECT_EQ(parent.Find("child/grand"), &grand);
  EXPECT_EQ(parent.Find("grand"), nullptr);
  EXPECT_EQ(parent.GetChild(0), &child);
  EXPECT_EQ(parent.GetChild(1), nullptr);
  EXPECT_TRUE(grand.IsChildOf(parent));
}

}  // namespace
