/*
 * Puts a three-part ragdoll, jointed in a chain, through a fall, a return to a saved pose and the
 * loss of one of its bodies. The fixture builds the figure upright for each test, and the tests
 * step the world before they expect a joint to be connected. A sideways push to the head sets off
 * the falls, and one helper measures how far the joints have opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PoseSnapshot.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::Vector3;
using vm::test::SameRotation;
using vm::test::VectorNear;

// The parts' layer, which does not collide with itself: neighbouring bones overlap at their joints.
constexpr int kPart = 14;

class RagdollTest : public vmtest::PhysicsTest {
 protected:
  // Hips, spine and head, each a body jointed to the one below, standing on the ground.
  void SetUp() override {
    world.SetLayersCollide(kPart, kPart, false);
    Ground();
    hips = &Object("hips", {0, 1.0f, 0}, kPart);
    spine = &Object("spine", {0, 1.6f, 0}, kPart, &hips->transform());
    head = &Object("head", {0, 2.2f, 0}, kPart, &spine->transform());
    for (vm::SceneObject* part : {hips, spine, head}) {
      auto* capsule = part->AddComponent<vm::CapsuleCollider>();
      capsule->radius = 0.15f;
      capsule->height = 0.5f;
      part->AddComponent<vm::RigidBody>();
    }
    // The joints come after the loop because each looks up the body of the part below, which must
    // exist by then. Anchors are in the part's own space: 0.3 under the spine's centre is y = 1.6
    // - 0.3 = 1.3, or 0.3 above the hips at 1.0.
    spineJoint = spine->AddComponent<vm::CharacterJoint>();
    spineJoint->connectedBody = hips->GetComponent<vm::RigidBody>();
    spineJoint->anchor = {0, -0.3f, 0};
    headJoint = head->AddComponent<vm::CharacterJoint>();
    headJoint->connectedBody = spine->GetComponent<vm::RigidBody>();
    headJoint->anchor = {0, -0.3f, 0};
  }

  // How far each joint's two anchors have drifted apart.
  float WorstGap() const {
    float worst = 0;
    for (const vm::CharacterJoint* joint : {spineJoint, headJoint}) {
      const Vector3 own = joint->transform().TransformPoint(joint->anchor);
      // The connected anchor is in the other body's space, so both points go to world space before
      // they are compared. connectedBody must be set.
      const Vector3 other = joint->connectedBody->transform().TransformPoint(joint->connectedAnchor());
      worst = std::max(worst, vm::Distance(own, other));
    }
    return worst;
  }

  vm::SceneObject* hips = nullptr;
  vm::SceneObject* spine = nullptr;
  vm::SceneObject* head = nullptr;
  vm::CharacterJoint* spineJoint = nullptr;
  vm::CharacterJoint* headJoint = nullptr;
};

TEST_F(RagdollTest, FallsOverAndStaysJointed) {
  Step();
  ASSERT_TRUE(spineJoint->isConnected());
  ASSERT_TRUE(headJoint->isConnected());
  EXPECT_TRUE(VectorNear(spineJoint->connectedAnchor(), {0, 0.3f, 0}, 1e-4f)) << "the top of the hips";
  head->GetComponent<vm::RigidBody>()->AddForce({6, 0, 0}, vm::ForceMode::VelocityChange);
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    worst = std::max(worst, WorstGap());
  }
  EXPECT_LT(head->transform().position().y, 0.6f) << "it went down";
  EXPECT_GT(head->transform().position().x, 0.8f) << "the way it was pushed";
  EXPECT_LT(worst, 0.05f) << "the limbs never came apart";
  // Each centre lies 0.3 from the joint they share, so they are at most 0.6 apart while it holds;
  // the rest is room for drift.
  EXPECT_LT(vm::Distance(head->transform().position(), spine->transform().position()), 0.7f);
}

TEST_F(RagdollTest, ASnapshotStandsItUpAgainAfterTheFall) {
  vm::PoseSnapshot standing;
  standing.Capture(hips->transform());
  ASSERT_EQ(standing.size(), 3u);
  struct Pose {
    Vector3 position;
    vm::Quaternion rotation;
  };
  std::vector<Pose> before;
  for (vm::SceneObject* part : {hips, spine, head}) before.push_back({part->transform().position(), part->transform().rotation()});

  Step();
  head->GetComponent<vm::RigidBody>()->AddForce({6, 0, 0}, vm::ForceMode::VelocityChange);
  Seconds(3);
  // Had it not fallen, the restore below would have nothing to undo and the checks would prove
  // little.
  ASSERT_LT(head->transform().position().y, 0.6f);

  // Reused: the pose comes back, and the bodies are held there (kinematic, as while animated).
  standing.Restore();
  for (vm::SceneObject* part : {hips, spine, head}) part->GetComponent<vm::RigidBody>()->isKinematic = true;
  Seconds(1);
  int i = 0;
  for (vm::SceneObject* part : {hips, spine, head}) {
    SCOPED_TRACE(part->name());
    EXPECT_TRUE(VectorNear(part->transform().position(), before[i].position, 1e-4f));
    EXPECT_TRUE(SameRotation(part->transform().rotation(), before[i].rotation, 1e-4f));
    ++i;
  }
  EXPECT_LT(WorstGap(), 1e-3f);

  // Let go again, it starts from the standing pose, not from where it lay.
  for (vm::SceneObject* part : {hips, spine, head}) part->GetComponent<vm::RigidBody>()->isKinematic = false;
  // One step of 0.02 s from rest drops the head about 9.81 * 0.02 * 0.02 = 0.004, well inside the
  // tolerance.
  Step();
  EXPECT_TRUE(VectorNear(head->transform().position(), before[2].position, 0.02f));
  EXPECT_TRUE(spineJoint->isConnected());
}

TEST_F(RagdollTest, AJointWaitsForItsBodiesAndLetsGoWhenOneLeaves) {
  vm::RigidBody& hipsBody = *hips->GetComponent<vm::RigidBody>();
  Step();
  ASSERT_TRUE(spineJoint->isConnected());
  hipsBody.SetEnabled(false);
  EXPECT_FALSE(spineJoint->isConnected());
  EXPECT_TRUE(headJoint->isConnected());
  Step();
  hipsBody.SetEnabled(true);
  Step();
  EXPECT_TRUE(spineJoint->isConnected());
  // The spine went on moving for a step while the hips had no body, so an anchor worked out afresh
  // from the current poses could differ.
  EXPECT_TRUE(VectorNear(spineJoint->connectedAnchor(), {0, 0.3f, 0}, 1e-3f)) << "where it first connected";
  // Spine and head are children of the hips and go with them, so no body is left.
  scene.Destroy(*hips);
  Step();
  EXPECT_EQ(world.bodyCount(), 0);
}

}  // namespace
