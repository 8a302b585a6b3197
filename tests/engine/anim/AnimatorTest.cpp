/*
 * Tests the Animator as a store of typed parameters, triggers and layer weights that other code
 * sets and reads. A parameter takes its type from its first set, and later sets of another type
 * are refused with a warning. The tests also cover that layer weights stay within 0 to 1, that the
 * trace gets lines just for real changes, and that a scene file can set the layer count.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

class AnimatorTest : public testing::Test {
 protected:
  // The echo is a switch shared by the whole process, so TearDown has to turn it back on for the
  // tests that follow.
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); }

  // Must stay declared before animator, whose initializer creates its object in this engine;
  // members are initialized in declaration order.
  Engine engine;
  Animator& animator = *engine.scene().CreateObject("Zombie").AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersKeepTheTypeOfTheirFirstSet) {
  animator.SetFloat("Speed", 2.5f);
  animator.SetInteger("Weapon", 3);
  animator.SetBool("Dead", true);
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("Weapon"), 3);
  EXPECT_TRUE(animator.GetBool("Dead"));
  EXPECT_EQ(animator.GetFloat("Never set"), 0.0f);
  EXPECT_EQ(animator.GetInteger("Speed"), 0) << "a float read as an int is not there";

  LogCapture log;
  // Both names already have another type, and a trigger counts as a type apart from bool. The
  // refused sets warn and leave the old values in place.
  animator.SetInteger("Speed", 7);
  animator.SetTrigger("Dead");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("\"Speed\" is float, not int"));
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  EXPECT_FALSE(animator.IsTriggerSet("Dead"));

  // Parameters are listed in the order of their first set: Speed, Weapon, Dead.
  ASSERT_EQ(animator.parameters().size(), 3u) << "reads and refused sets add nothing";
  EXPECT_EQ(animator.parameters()[1].name, "Weapon");
  EXPECT_EQ(animator.parameters()[1].type, AnimatorParameterType::Int);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOnce) {
  animator.SetTrigger("Attack");
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
  EXPECT_TRUE(animator.IsTriggerSet("Attack")) << "frames alone do not clear a trigger";
  EXPECT_TRUE(animator.ConsumeTrigger("Attack"));
  EXPECT_FALSE(animator.ConsumeTrigger("Attack"));
  EXPECT_FALSE(animator.IsTriggerSet("Attack"));

  animator.SetTrigger("Attack");
  animator.SetTrigger("Attack");  // setting twice still fires once
  // One reset undoes both sets, since a trigger is a flag and not a counter.
  animator.ResetTrigger("Attack");
  EXPECT_FALSE(animator.ConsumeTrigger("Attack"));
  EXPECT_FALSE(animator.ConsumeTrigger("Unknown"));
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndOutOfRangeLayersRefused) {
  // Three layers means indices 0 to 2. Layer 0 starts at full weight and the last one at 0.
  animator.layerCount = 3;
  EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);
  EXPECT_EQ(animator.GetLayerWeight(2), 0.0f);

  struct Case {
    float weight;
    float expected;
  };
  // NaN needs its own row: it compares false with both limits, so a simple clamp can let it
  // through. It has to end as 0.
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{1.0f, 1.0f}}) {
    animator.SetLayerWeight(2, c.weight);
    EXPECT_EQ(animator.GetLayerWeight(2), c.expected) << "weight " << c.weight;
  }
  EXPECT_EQ(animator.GetLayerWeight(0), 1.0f) << "other layers untouched";

  LogCapture log;
  // 3 is the first index past the end; both sets are refused with a warning and not moved to the
  // nearest layer.
  animator.SetLayerWeight(3, 0.5f);
  animator.SetLayerWeight(-1, 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_EQ(animator.GetLayerWeight(3), 0.0f);
  EXPECT_EQ(animator.GetLayerWeight(-1), 0.0f);
}

TEST_F(AnimatorTest, OnlyChangesAreTraced) {
  test::TraceLines trace;
  ASSERT_TRUE(trace.open());
  animator.SetFloat("Speed", 1.5f);
  animator.SetFloat("Speed", 1.5f);
  animator.SetBool("Crouch", false);  // new, but already at its default: no change
  animator.SetBool("Crouch", true);
  animator.SetTrigger("Attack");
  animator.SetTrigger("Attack");
  animator.ConsumeTrigger("Attack");
  animator.ConsumeTrigger("Attack");
  animator.SetInteger("Weapon", 2);
  animator.SetLayerWeight(0, 1.0f);
  animator.SetLayerWeight(0, 0.5f);

  // Eleven calls give six lines: Speed, Crouch to true, Attack set, Attack consumed, Weapon and
  // the weight of 0.5. The repeats, the second consume and the weight of 1, which layer 0 already
  // has, add none.
  const auto lines = trace.Events("animator");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["object"], "Zombie");
  EXPECT_EQ(lines[0]["param"], "Speed");
  EXPECT_EQ(lines[0]["value"], 1.5);
  EXPECT_EQ(lines[1]["param"], "Crouch");
  EXPECT_EQ(lines[1]["value"], true);
  EXPECT_EQ(lines[2]["param"], "Attack");
  EXPECT_EQ(lines[2]["value"], true);
  EXPECT_EQ(lines[3]["param"], "Attack");
  EXPECT_EQ(lines[3]["value"], false) << "consuming clears the trigger";
  EXPECT_EQ(lines[4]["value"], 2);
  EXPECT_EQ(lines[5]["layer"], 0);
  EXPECT_EQ(lines[5]["weight"], 0.5);
}

TEST_F(AnimatorTest, SceneFileSetsTheLayerCount) {
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Soldier", "components": [{"type": "Animator", "fields": {"layerCount": 2}}]}]})"));
  Animator* loaded = engine.scene().Find("Soldier")->GetComponent<Animator>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->layers(), 2);
  // Layer 1 is the highest index with two layers, so keeping this weight shows that the loaded
  // count is in use.
  loaded->SetLayerWeight(1, 0.75f);
  EXPECT_EQ(loaded->GetLayerWeight(1), 0.75f);
}

}  // namespace
}  // namespace vm
