/*
 * Tests that ProceduralPose moves a figure's separate parts from the parameters of the Animator
 * beside it. The fixture builds a walker from scene text and runs one frame so that its rest pose
 * is taken; each test then sets parameters, runs frames and reads the parts' local positions and
 * rotations. Covered are the stride, standing, a hand swing, aiming, crawling, a flinch, and the
 * cases in which the parts must be left alone.
 */
#include "engine/anim/ProceduralPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

// A walker's layout: legs hanging from the torso's bottom, arms hanging from its top, the right
// leg a kinematic body as an enemy's bones are while it lives.
constexpr const char* kWalker = R"({"objects": [{"name": "Walker",
  "components": [{"type": "Animator"},
    {"type": "ProceduralPose", "fields": {"body": "Walker/Body", "torso": "Walker/Body/Torso",
      "head": "Walker/Body/Head", "armL": "Walker/Body/ArmL", "armR": "Walker/Body/ArmR",
      "legL": "Walker/Body/LegL", "legR": "Walker/Body/LegR", "held": "Walker/Body/Gun"}}],
  "children": [{"name": "Body", "children": [
    {"name": "Torso", "position": [0, 1.17, 0], "scale": [0.42, 0.65, 0.25]},
    {"name": "Head", "position": [0, 1.65, 0], "scale": [0.24, 0.15, 0.24]},
    {"name": "ArmL", "position": [-0.28, 1.2, 0], "scale": [0.13, 0.31, 0.13]},
    {"name": "ArmR", "position": [0.28, 1.2, 0], "scale": [0.13, 0.31, 0.13]},
    {"name": "LegL", "position": [-0.11, 0.44, 0], "scale": [0.17, 0.44, 0.17]},
    {"name": "Gun", "position": [0.2, 1.4, 0.45]},
    {"name": "LegR", "position": [0.11, 0.44, 0], "scale": [0.17, 0.44, 0.17],
     "components": [{"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}}]}]}]}]})";

class ProceduralPoseTest : public testing::Test, public test::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::BuildSceneText(engine, kWalker));
    walker = engine.scene().Find("Walker");
    ASSERT_NE(walker, nullptr);
    animator = walker->GetComponent<Animator>();
    // This frame has to run before a test sets parameters or moves a part, because the pose is
    // later measured from, and returns to, what is recorded here.
    Frames(1);  // rest taken
  }
  // Accepts "Body" or the name of one of its direct children in kWalker; a name that is not there
  // has no part to refer to.
  Transform& Part(std::string_view name) const {
    Transform* body = walker->transform().Find("Body");
    return name == "Body" ? *body : *body->Find(name);
  }
  // How far forward the part's far end points: positive ahead of the pivot.
  float Lead(const char* name) const { return (Part(name).localRotation() * Vector3Down()).z; }
  // Seconds between the first two times the left leg swings forward through the vertical.
  float StridePeriod() {
    std::vector<int> crossings;
    float last = Lead("LegL");
    // Counts just the passes from behind to in front, one per stride, so two of them span a whole
    // period. The search gives up after 600 frames and returns INFINITY, which fails the caller's
    // "shorter than before" check. Dividing by 60 takes a frame as 1/60 s.
    for (int frame = 1; frame <= 600 && crossings.size() < 2; ++frame) {
      Frames(1);
      const float lead = Lead("LegL");
      if (last <= 0 && lead > 0) crossings.push_back(frame);
      last = lead;
    }
    return crossings.size() < 2 ? INFINITY : (crossings[1] - crossings[0]) / 60.0f;
  }
  // Identity is the right rest rotation because kWalker gives none of its parts a rotation.
  void ExpectAtRest(const char* name, Vector3 position) const {
    SCOPED_TRACE(name);
    EXPECT_EQ(Part(name).localPosition(), position);
    EXPECT_EQ(Part(name).localRotation(), QuaternionIdentity());
  }

  SceneObject* walker = nullptr;
  Animator* animator = nullptr;
};

TEST_F(ProceduralPoseTest, StrideShortensAsSpeedGrowsAndLegsSwingOpposite) {
  float previous = INFINITY;
  for (float speed : {0.5f, 2.0f, 5.0f}) {
    SCOPED_TRACE(speed);
    animator->SetFloat("speed", speed);
    const float period = StridePeriod();
    EXPECT_LT(period, previous);
    previous = period;
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      // Leads of opposite sign have a product of 0 or less; the small allowance covers rounding as
      // the legs pass the vertical.
      EXPECT_LE(Lead("LegL") * Lead("LegR"), 1e-6f) << "one leg leads while the other trails";
      widest = std::max(widest, Lead("LegL"));
    }
    EXPECT_GT(widest, 0.1f);
  }
  // The hip stays put: the leg turns about its top end, not its middle.
  const Transform& leg = Part("LegL");
  // The leg's centre rests at 0.44 and its y scale of 0.44 is used as half its height, so its top
  // is at 0.88. Turning that offset with the leg finds the hip wherever the swing is.
  const Vector3 hip = leg.localPosition() + leg.localRotation() * Vector3(0, leg.localScale().y, 0);
  EXPECT_NEAR(hip.y, 0.88f, 1e-4f);
  EXPECT_NEAR(hip.z, 0.0f, 1e-4f);
}

TEST_F(ProceduralPoseTest, StandsExactlyAtRestWithoutSpeedOrWhenNotMoving) {
  struct Case {
    float speed;
    bool hasMovingFlag;
  };
  // Zero, negative and NaN speeds all count as standing. In the last row the speed of 1.5 would
  // make it walk, but Moving set to false wins.
  for (Case c : {Case{0, false}, Case{-1, false}, Case{NAN, false}, Case{1.5f, true}}) {
    animator->SetFloat("speed", 3);
    Frames(17);  // mid-stride
    animator->SetFloat("speed", c.speed);
    if (c.hasMovingFlag) animator->SetBool("Moving", false);
    Frames(2);
    ExpectAtRest("LegL", {-0.11f, 0.44f, 0});
    ExpectAtRest("ArmR", {0.28f, 1.2f, 0});
    ExpectAtRest("Torso", {0, 1.17f, 0});
    ExpectAtRest("Body", {0, 0, 0});
    // The animator is shared by all rows, so Moving must be true again or the next row would not
    // get into a stride. The first row runs before the flag has been set at all.
    animator->SetBool("Moving", true);
  }
}

TEST_F(ProceduralPoseTest, HitHandSwingsTheRightArmForwardAndItFinishesItsSwing) {
  animator->SetBool("hitHand", true);
  float reach = 0;
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    // Lead is the sine of the arm's forward angle, so 70 degrees gives about 0.94, clear of the
    // 0.8 asked for below.
    reach = std::max(reach, Lead("ArmR"));
    EXPECT_EQ(Lead("ArmL"), 0.0f);
  }
  EXPECT_GT(reach, 0.8f) << "about 70 degrees forward at the top of the swing";
  animator->SetBool("hitHand", false);
  Frames(30);
  ExpectAtRest("ArmR", {0.28f, 1.2f, 0});
}

// The gun is placed as it is aimed; lowered, it turns 40 degrees down about the shoulders (1.495 m up).
TEST_F(ProceduralPoseTest, AimPointsBothArmsAndTheHeldGunForward) {
  // The shoulder height is the top of the torso: its centre at 1.17 plus half of 0.65 is 1.495.
  // Turned 40 degrees about it, the gun drops from 1.4 to about 1.13; turned about its own middle
  // it would stay at 1.4.
  animator->SetFloat("speed", 2);
  Frames(30);
  const Vector3 lowered = Part("Gun").localRotation() * Vector3Forward();
  EXPECT_NEAR(lowered.y, -std::sin(40 * 3.14159265f / 180), 1e-4f);
  EXPECT_LT(Part("Gun").localPosition().y, 1.4f - 0.1f) << "lowered about the shoulders, not its own middle";
  animator->SetBool("pistolShoot", true);
  Frames(30);
  // A lead of 1 means the arm, which hangs down at rest, points straight ahead.
  EXPECT_NEAR(Lead("ArmL"), 1.0f, 1e-4f);
  EXPECT_NEAR(Lead("ArmR"), 1.0f, 1e-4f);
  ExpectAtRest("Gun", {0.2f, 1.4f, 0.45f});
}

TEST_F(ProceduralPoseTest, CrawlLowersAndPitchesTheBodyAndAFlinchIsConsumed) {
  animator->SetBool("Crawl", true);
  Frames(30);
  const Transform& body = Part("Body");
  EXPECT_LT(body.localPosition().y, -0.05f);
  // A forward part above 0.9 means a lean of more than about 64 degrees.
  EXPECT_GT((body.localRotation() * Vector3Up()).z, 0.9f) << "leaning well forward";
  EXPECT_LT(Part("Head").position().y, 0.7f);

  animator->SetBool("Crawl", false);
  Frames(30);
  animator->SetTrigger("hitEnemy");
  Frames(8);
  // The test itself does not consume the trigger, so finding it cleared shows that the pose
  // component took it.
  EXPECT_FALSE(animator->IsTriggerSet("hitEnemy"));
  EXPECT_LT((body.localRotation() * Vector3Up()).z, -0.02f) << "rocked back";
  Frames(20);
  ExpectAtRest("Body", {0, 0, 0});
}

TEST_F(ProceduralPoseTest, LeavesThePartsAloneWhileTheAnimatorIsOffOrABoneIsDynamic) {
  animator->SetFloat("speed", 3);
  Frames(10);
  for (bool ragdoll : {false, true}) {
    SCOPED_TRACE(ragdoll ? "dynamic bone" : "animator disabled");
    if (ragdoll) Part("LegR").GetComponent<RigidBody>()->isKinematic = false;
    else animator->SetEnabled(false);
    // Serves as a marker: a pose written in the next ten frames would overwrite this position.
    Part("ArmL").SetLocalPosition({5, 5, 5});
    const Quaternion legL = Part("LegL").localRotation();
    Frames(10);
    EXPECT_EQ(Part("ArmL").localPosition(), Vector3(5, 5, 5));
    EXPECT_EQ(Part("LegL").localRotation(), legL);
    // Both causes are undone so that the second pass tests the dynamic bone alone. That bone is
    // the right leg, yet the left arm and left leg must be left alone too.
    animator->SetEnabled(true);
    Part("LegR").GetComponent<RigidBody>()->isKinematic = true;
  }
  Frames(1);
  EXPECT_NE(Part("ArmL").localPosition(), Vector3(5, 5, 5)) << "posed again once alive";
}

}  // namespace
}  // namespace vm
