/*
 * Tests that an Animation component plays named clips by time alone: a clip runs for its listed
 * length in scaled time, then ends or wraps. Most tests share a "Rifle" whose clips are set in
 * code, and the last one loads a "Door" from scene text to cover automatic play and faulty lists.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

// Quarter-second frames add up exactly, so no test hangs on rounding.
class AnimationTest : public testing::Test, public test::EngineFixture {
 protected:
  AnimationTest() : EngineFixture({.frame = 0.25, .quietLog = true}) {}
  // Clips and lengths are matched by index: Idle lasts 1 s (4 frames), Fire 0.5 s (2 frames). Idle
  // alone loops.
  void SetUp() override {
    animation.clips = {"Idle", "Fire"};
    animation.lengths = {1.0f, 0.5f};
    animation.looped = {"Idle"};
  }

  Animation& animation = *engine.scene().CreateObject("Rifle").AddComponent<Animation>();
};

TEST_F(AnimationTest, ClipPlaysForItsLengthInScaledTime) {
  struct Case {
    float timeScale;
    int framesToFinish;
  };
  // At scale 0.5 a frame advances the clip by 0.125 s, so 0.5 s takes 4 frames; at scale 2 a
  // single frame covers it.
  for (Case c : {Case{1.0f, 2}, Case{0.5f, 4}, Case{2.0f, 1}}) {
    Time::SetTimeScale(c.timeScale);
    ASSERT_TRUE(animation.Play("Fire"));
    Frames(c.framesToFinish - 1);
    EXPECT_TRUE(animation.IsPlaying("Fire")) << "time scale " << c.timeScale;
    Frames(1);
    EXPECT_FALSE(animation.isPlaying()) << "time scale " << c.timeScale;
  }
}

TEST_F(AnimationTest, LoopedClipWrapsUntilStopped) {
  ASSERT_TRUE(animation.Play("Idle"));
  // Nine frames are 2.25 s, which wraps twice on a 1 s clip and leaves 0.25 s.
  Frames(9);
  EXPECT_TRUE(animation.IsPlaying("Idle"));
  EXPECT_FLOAT_EQ(animation.clipTime(), 0.25f);
  animation.Stop();
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(animation.playingClip(), "");
}

TEST_F(AnimationTest, UnknownClipIsRefusedAndReplayRestarts) {
  ASSERT_TRUE(animation.Play("Fire"));
  EXPECT_FALSE(animation.Play("Reload"));
  EXPECT_TRUE(animation.IsPlaying("Fire")) << "a refused Play leaves the clip playing";
  Frames(1);
  ASSERT_TRUE(animation.Play("Fire"));
  EXPECT_EQ(animation.clipTime(), 0.0f);
  // Without the restart this second frame would bring the clip to 0.5 s and end it.
  Frames(1);
  EXPECT_TRUE(animation.IsPlaying("Fire")) << "restarted, so a full length remains";
  // An unknown clip gives -1, which keeps it apart from a known clip without a length, which gives
  // 0.
  EXPECT_EQ(animation.ClipLength("Reload"), -1.0f);
}

TEST_F(AnimationTest, DisablingStops) {
  ASSERT_TRUE(animation.Play("Idle"));
  animation.SetEnabled(false);
  EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationTest, SceneFileClipsPlayAutomaticallyAndBadListsAreReported) {
  // The faulty lists are reported while the scene is built, so the capture has to come first.
  LogCapture log;
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Door", "components": [{"type": "Animation", "fields": {
      "clips": ["Open", "Shut"], "lengths": [0.75], "looped": ["Swing"], "clip": "Open"}}]}]})"));
  Animation* door = engine.scene().Find("Door")->GetComponent<Animation>();
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->IsPlaying("Open"));
  EXPECT_EQ(door->ClipLength("Shut"), 0.0f) << "a missing length counts as 0";
  EXPECT_TRUE(log.Contains("2 clips but 1 lengths"));
  EXPECT_TRUE(log.Contains("\"Swing\" is not a clip"));
  Frames(3);
  EXPECT_FALSE(door->isPlaying());
}

}  // namespace
}  // namespace vm
