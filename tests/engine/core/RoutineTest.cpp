/*
 * Drives coroutine routines frame by frame and checks when their steps happen. A small component
 * writes each step with the frame count of that moment, a test steps the engine a chosen number of
 * frames, and the list is compared as text, so a resume one frame early or late fails. The
 * scheduler's running count shows whether finished or stopped routines are gone. The numbers rest
 * on a frame of 1/60 s: 30 frames make half a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Records, with the frame number, each step a routine reaches.
class Stepper : public vm::Component {
 public:
  std::vector<std::string> steps;

  void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(vm::Time::frameCount())); }

  vm::Routine Waits(float seconds) {
    Mark("start");
    co_await vm::WaitSeconds{seconds};
    Mark("waited");
  }
  vm::Routine Frames() {
    Mark("a");
    co_await vm::NextFrame{};
    Mark("b");
    co_await vm::NextFrame{};
    Mark("c");
  }
  vm::Routine Forever() {
    while (true) {
      Mark("tick");
      co_await vm::WaitSeconds{0};
    }
  }
  vm::Routine Named() {
    Mark("named");
    co_await vm::WaitSeconds{1};
    Mark("named done");
  }
  vm::Routine StopsItself() {
    Mark("self");
    // The body still runs on to the co_await below, and is not resumed from there.
    StopAllRoutines();
    co_await vm::NextFrame{};
    Mark("never");
  }
};

}  // namespace

VM_REGISTER_COMPONENT(Stepper) { c.Routine<&Stepper::Named>("Named"); }

namespace {

using Lines = std::vector<std::string>;

class Routines : public ::testing::Test, public vm::test::EngineFixture {
 protected:
  vm::SceneObject& object = engine.scene().CreateObject("o");
  // Members are built in declaration order after the base that holds the engine, so this must stay
  // below object.
  Stepper& s = *object.AddComponent<Stepper>();
};

TEST_F(Routines, RunToFirstWaitAtOnceThenResumeOnLaterFrames) {
  s.StartRoutine(s.Frames());
  EXPECT_EQ(s.steps, (Lines{"a@0"}));
  Frames(2);
  EXPECT_EQ(s.steps, (Lines{"a@0", "b@1", "c@2"}));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, ScaledWaitsEndOnTimeAndFreezeWhilePaused) {
  s.StartRoutine(s.Waits(0.5f));
  Frames(29);
  EXPECT_EQ(s.steps.size(), 1u) << "29 frames are less than half a second";
  Frames(1);
  EXPECT_EQ(s.steps.back(), "waited@30");

  s.StartRoutine(s.Waits(0.1f));
  vm::Time::SetTimeScale(0.0001f);
  Frames(6000);  // 100 s of real time is 0.01 s of game time
  EXPECT_EQ(s.steps.back(), "start@30");
  vm::Time::SetTimeScale(1);
  // The paused stretch used up 0.01 s of the wait, so five frames (0.083 s) reach 0.093 s and the
  // sixth passes 0.1 s: 30 + 6000 + 6 = 6036.
  Frames(6);
  EXPECT_EQ(s.steps.back(), "waited@6036");
}

TEST_F(Routines, AZeroWaitInALoopRunsOncePerFrame) {
  s.StartRoutine(s.Forever());
  Frames(3);
  EXPECT_EQ(s.steps, (Lines{"tick@0", "tick@1", "tick@2", "tick@3"}));
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
  s.StartRoutine(s.Forever());
  s.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(s.steps.size(), 3u);
  object.SetActive(false);
  Frames(2);
  object.SetActive(true);
  Frames(2);
  EXPECT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, StartAndStopByNameAndByHandle) {
  EXPECT_TRUE(s.StartRoutine("Named"));
  EXPECT_FALSE(s.StartRoutine("NoSuchRoutine"));
  vm::RoutineHandle unnamed = s.StartRoutine(s.Waits(1));
  s.StopRoutine("Named");  // only the one started by that name
  EXPECT_TRUE(engine.routines().IsRunning(unnamed));
  s.StopRoutine(unnamed);
  s.StopRoutine(unnamed);  // stopping twice is harmless
  // 90 frames are 1.5 s, past both one-second waits, so a routine still alive would have logged
  // its end.
  Frames(90);
  EXPECT_EQ(s.steps, (Lines{"named@0", "start@0"}));
}

TEST_F(Routines, ARoutineMayStopItself) {
  s.StartRoutine(s.StopsItself());
  Frames(2);
  EXPECT_EQ(s.steps, (Lines{"self@0"}));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, DestroyingTheComponentEndsItsRoutines) {
  s.StartRoutine(s.Forever());
  engine.scene().Destroy(s);
  Frames(1);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, WaitUntilResumesInTheFrameItFirstHolds) {
  bool open = false;
  // Captures would live in the closure object, not in the coroutine frame, so the routine takes
  // parameters instead. They are references, so s and open must outlive the wait.
  auto gate = [](Stepper& self, bool& flag) -> vm::Routine {
    co_await vm::WaitUntil{[&flag] { return flag; }};
    self.Mark("through");
  };
  s.StartRoutine(gate(s, open));
  Frames(3);
  EXPECT_TRUE(s.steps.empty());
  open = true;
  Frames(1);
  EXPECT_EQ(s.steps, (Lines{"through@4"}));
}

TEST_F(Routines, InactiveObjectsCannotStartRoutines) {
  object.SetActive(false);
  EXPECT_FALSE(s.StartRoutine(s.Forever()));
  // Calling s.Forever() makes the routine without running its body, or a tick would be here.
  EXPECT_TRUE(s.steps.empty());
}

}  // namespace
