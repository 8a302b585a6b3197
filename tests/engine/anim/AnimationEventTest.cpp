/*
 * Tests the text form of animation events ("Moving at 1 call Step") and when the calls they
 * describe are made. The parse test works on bare strings; the others change an Animator's
 * parameters, run frames and read what a probe component on the same object wrote down. A change
 * into the event's condition arms a call, and the frames that follow make it once its delay is
 * over. The last test loads the events from scene text and also checks the log and the trace.
 */
#include "engine/anim/AnimationEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

// Writes down when each of its methods was called.
class AnimationEventProbe : public Component {
 public:
  std::vector<std::pair<std::string, float>> calls;
  void Step() { calls.emplace_back("Step", Time::time()); }
  void Land() { calls.emplace_back("Land", Time::time()); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& call : calls) n += call.first == name;
    return n;
  }
};

}  // namespace

// Events name their methods by string, so the probe's methods can be called only under the names
// registered here. "Nothing", used in the last test, is deliberately not among them.
VM_REGISTER_COMPONENT(AnimationEventProbe) {
  c.Method<&AnimationEventProbe::Step>("Step");
  c.Method<&AnimationEventProbe::Land>("Land");
}

namespace {

TEST(AnimationEventParse, ReadsEachFormAndNamesWhatIsWrong) {
  using Test = AnimationEvent::Test;
  struct Good {
    const char* text;
    const char* parameter;
    Test test;
    float value, at, every;
    const char* method;
  };
  // Unused parts read as 0: value for a plain or negated flag, every for a call that does not
  // repeat. The third row also shows that extra spaces are accepted around the parts.
  const Good good[] = {
      {"Moving at 0.6 call Step", "Moving", Test::IsTrue, 0, 0.6f, 0, "Step"},
      {"!m60Shoot at 0 call BlendShootOut", "m60Shoot", Test::IsFalse, 0, 0, 0, "BlendShootOut"},
      {"  speed>2.5   at 1 every 0.5 call Pant ", "speed", Test::Above, 2.5f, 1, 0.5f, "Pant"},
      {"speed<-1 at 2 call Stop", "speed", Test::Below, -1, 2, 0, "Stop"},
      {"weapon=3 at 0 call Draw", "weapon", Test::Equals, 3, 0, 0, "Draw"},
  };
  for (const Good& g : good) {
    SCOPED_TRACE(g.text);
    const std::optional<AnimationEvent> e = AnimationEvent::Parse(g.text);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->parameter, g.parameter);
    EXPECT_EQ(e->test, g.test);
    EXPECT_FLOAT_EQ(e->value, g.value);
    EXPECT_FLOAT_EQ(e->at, g.at);
    EXPECT_FLOAT_EQ(e->every, g.every);
    EXPECT_EQ(e->method, g.method);
  }
  struct Bad {
    const char* text;
    const char* says;
  };
  // Since a parsed every of 0 means no repeat, writing "every 0" is an error and not another way
  // to say it. Each row needs just a part of the message to match.
  const Bad bad[] = {
      {"Moving at 0.6 Step", "is not \"<change> at"},
      {"Moving after 0.6 call Step", "is not \"<change> at"},
      {"Moving at soon call Step", "at \"soon\" is not seconds"},
      {"Moving at -1 call Step", "at \"-1\" is not seconds"},
      {"Moving at 1 every 0 call Step", "every 0"},
      {"speed> at 1 call Step", "compares with no number"},
      {"! at 1 call Step", "names no parameter"},
      {"", "is not \"<change> at"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    std::string error;
    EXPECT_FALSE(AnimationEvent::Parse(b.text, &error).has_value());
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

// Frames of a quarter second keep the times exact.
class AnimationEventTest : public testing::Test, public test::EngineFixture {
 protected:
  AnimationEventTest() : EngineFixture({.frame = 0.25, .quietLog = true}) {}

  // The list is filled after AddComponent has returned, so ReadEvents has to be called by hand to
  // parse it. The probe sits on the same object as the animator, where the calls look for their
  // method.
  Animator& Make(std::vector<std::string> events) {
    SceneObject& o = engine.scene().CreateObject("Walker");
    probe = o.AddComponent<AnimationEventProbe>();
    Animator* animator = o.AddComponent<Animator>();
    animator->events = std::move(events);
    animator->ReadEvents();
    return *animator;
  }

  // Null until Make runs; the scene-file test does not call Make and looks up its own probe.
  AnimationEventProbe* probe = nullptr;
};

TEST_F(AnimationEventTest, ACallComesThatLongAfterTheChangeAndAChangeBackCancelsIt) {
  Animator& animator = Make({"Moving at 1 call Step"});
  Frames(2);  // 0.5 s
  // Set at 0.5 s with a delay of 1 s, the call is due at 1.5 s. Three frames reach 1.25 s, and the
  // fourth makes the call.
  animator.SetBool("Moving", true);
  Frames(3);
  EXPECT_TRUE(probe->calls.empty()) << "0.75 s after the change";
  Frames(1);
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_FLOAT_EQ(probe->calls[0].second, 1.5f);
  Frames(8);
  EXPECT_EQ(probe->calls.size(), 1u) << "once per change";

  // Going false and back to true is a new change and arms the event again. Two frames are 0.5 s,
  // half the delay, so the next change to false cancels the call.
  animator.SetBool("Moving", false);
  animator.SetBool("Moving", true);
  Frames(2);
  animator.SetBool("Moving", false);  // left before the time was up
  Frames(8);
  EXPECT_EQ(probe->calls.size(), 1u);
  animator.SetBool("Moving", true);
  animator.SetBool("Moving", true);  // no change: the count is not restarted
  Frames(4);
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(AnimationEventTest, EveryRepeatsWhileTheValueHoldsAndAThresholdCountsOnce) {
  Animator& animator = Make({"Moving at 0.5 every 1 call Step", "speed>2 at 0 call Land"});
  animator.SetBool("Moving", true);
  animator.SetFloat("speed", 3);
  animator.SetFloat("speed", 4);  // still above 2: no second change into it
  Frames(12);  // 3 s: at 0.5, 1.5 and 2.5
  EXPECT_EQ(probe->Count("Step"), 3);
  EXPECT_EQ(probe->Count("Land"), 1);
  // Leaving both conditions ends the repeats of Step and lets the threshold count again: 1 is
  // below 2, so the step up to 2.5 is a second change into "speed>2" and Land is called once more.
  animator.SetBool("Moving", false);
  animator.SetFloat("speed", 1);
  animator.SetFloat("speed", 2.5f);
  Frames(12);
  EXPECT_EQ(probe->Count("Step"), 3);
  EXPECT_EQ(probe->Count("Land"), 2);
}

TEST_F(AnimationEventTest, ATriggerCallsEvenWhenConsumedAndAStartingValueArmsNothing) {
  Animator& animator = Make({"reload at 1 call Step", "!Aiming at 0 call Land"});
  animator.SetTrigger("reload");
  // Consuming clears the trigger at once, yet the call still comes 1 s later, unlike a bool, whose
  // change back cancels it.
  EXPECT_TRUE(animator.ConsumeTrigger("reload"));
  animator.SetBool("Aiming", false);  // false from the start: not a change
  Frames(5);
  EXPECT_EQ(probe->Count("Step"), 1);
  EXPECT_EQ(probe->Count("Land"), 0);
  // The flag has to be true first for its change to false to arm "!Aiming".
  animator.SetBool("Aiming", true);
  animator.SetBool("Aiming", false);
  Frames(1);
  EXPECT_EQ(probe->Count("Land"), 1);
}

TEST_F(AnimationEventTest, ADisabledAnimatorArmsNothingAndDropsWhatWasArmed) {
  Animator& animator = Make({"Moving at 1 call Step"});
  animator.SetBool("Moving", true);
  // Disabling drops the armed call, and enabling does not arm it again although Moving is still
  // true. The 8 frames are 2 s, twice the delay.
  animator.SetEnabled(false);
  animator.SetEnabled(true);
  Frames(8);
  EXPECT_TRUE(probe->calls.empty());
  animator.SetEnabled(false);
  // This time the change into true happens while disabled, so it is not made up for on enabling.
  animator.SetBool("Moving", false);
  animator.SetBool("Moving", true);
  animator.SetEnabled(true);
  Frames(8);
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimationEventTest, SceneFileListsTheEventsAndEachCallIsTraced) {
  test::TraceLines trace;
  // The capture must exist before the scene is built, because the skipped event is reported during
  // loading.
  LogCapture log;
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Soldier", "components": [{"type": "AnimationEventProbe"},
      {"type": "Animator", "fields": {"events": ["Moving at 0.25 call Step", "Moving soon", "Moving at 0 call Nothing"]}}]}]})"));
  Animator* animator = engine.scene().Find("Soldier")->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // "Moving soon" does not parse and is dropped by itself, reported by its index counted from 0.
  // "Nothing" parses, since a method's name is looked up when the call is made.
  EXPECT_EQ(animator->eventCount(), 2u);
  EXPECT_TRUE(log.Contains("object \"Soldier\": animator event 1 skipped"));
  animator->SetBool("Moving", true);
  Frames(2);
  const auto* probe = engine.scene().Find("Soldier")->GetComponent<AnimationEventProbe>();
  EXPECT_EQ(probe->Count("Step"), 1);
  EXPECT_TRUE(log.Contains("unknown name \"Nothing\""));
  // Nothing is due at 0 s and Step at 0.25 s after the change, but the first frame covers both, so
  // the list decides the order and not the due time.
  const auto calls = trace.Events("animationEvent");
  ASSERT_EQ(calls.size(), 2u) << "both due in the first frame, called in list order";
  EXPECT_EQ(calls[0]["object"], "Soldier");
  EXPECT_EQ(calls[0]["call"], "Step");
  EXPECT_EQ(calls[1]["call"], "Nothing");
}

}  // namespace
}  // namespace vm
