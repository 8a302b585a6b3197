#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/Time.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/core/HookRecorder.h"

using vmtest::HookRecorder;

namespace namedcalls {
// Registers nothing: the log names it by its C++ name.
class Unlisted : public vm::Component {};
}  // namespace namedcalls

namespace {

class NamedCalls : public ::testing::Test, public vm::test::EngineFixture {
 protected:
  vm::SceneObject& object = engine.scene().CreateObject("o");
  HookRecorder& rec = *object.AddComponent<HookRecorder>();
};

TEST_F(NamedCalls, CallLaterRunsOnceWhenDue) {
  rec.CallLater("Ping", 0.5f);
  EXPECT_TRUE(rec.IsCallPending("Ping"));
  Frames(29);
  EXPECT_EQ(rec.calls, 0);
  Frames(1);
  EXPECT_EQ(rec.calls, 1);
  EXPECT_FALSE(rec.IsCallPending());
  Frames(60);
  EXPECT_EQ(rec.calls, 1);
}

TEST_F(NamedCalls, RepeatingCallsKeepTheirPeriodWithoutDrift) {
  rec.CallRepeating("Ping", 0, 0.2f);
  Frames(600);  // ten seconds at 1/60 s: due at 0, 0.2, ... 10.0
  EXPECT_EQ(rec.calls, 51);
}

// 128 runs a second at 60 frames a second: two or three each frame, none lost.
TEST_F(NamedCalls, ARepeatingCallFasterThanTheFrameRunsAsOftenAsItCameDue) {
  rec.CallRepeating("Ping", 0, 1.0f / 128);  // exact in binary, so the due times are too
  int fewest = 1000, most = 0;
  for (int frame = 0; frame < 290; ++frame) {
    const int before = rec.calls;
    Frames(1);
    fewest = std::min(fewest, rec.calls - before);
    most = std::max(most, rec.calls - before);
  }
  // Due at 0, 1/128, ... up to now (4.83 s: clear of a due time).
  EXPECT_EQ(rec.calls, static_cast<int>(std::floor(engine.clock().time * 128)) + 1);
  EXPECT_EQ(fewest, 2);
  EXPECT_EQ(most, 3);
}

// A stalled frame runs the call at most the limit's times and drops the rest with one warning, so
// the frames after it carry no backlog.
TEST_F(NamedCalls, AfterAStallARepeatingCallDropsTheRunsPastTheLimit) {
  rec.CallRepeating("Ping", 0, 1.0f / 128);
  Frames(1);
  vm::LogCapture log;
  int before = rec.calls;
  engine.Step(1.0 / 3);  // 42 or 43 runs due
  EXPECT_EQ(rec.calls - before, vm::CallScheduler::kMaxRunsPerFrame);
  before = rec.calls;
  Frames(1);
  EXPECT_GE(rec.calls - before, 2);
  EXPECT_LE(rec.calls - before, 3);
  engine.Step(1.0 / 3);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1) << "once for the method";
  EXPECT_TRUE(log.Contains("\"Ping\""));
}

TEST_F(NamedCalls, CancelOneOrAllAndUnknownNamesDoNothing) {
  rec.CallRepeating("Ping", 0.1f, 0.1f);
  rec.CallLater("Take", 0.1f);  // needs an argument: skipped with a warning, no crash
  rec.CallLater("NoSuchMethod", 0.1f);
  EXPECT_FALSE(rec.IsCallPending("NoSuchMethod"));
  rec.CancelCall("Ping");
  Frames(30);
  EXPECT_EQ(rec.calls, 0);
  rec.CallLater("Ping", 0.1f);
  rec.CallRepeating("Ping", 0.2f, 1);
  rec.CancelCalls();
  Frames(120);
  EXPECT_EQ(rec.calls, 0);
}

TEST_F(NamedCalls, PendingCallsSurviveDeactivationAndEndWithTheComponent) {
  rec.CallLater("Ping", 0.1f);
  object.SetActive(false);
  Frames(10);
  EXPECT_EQ(rec.calls, 1);

  rec.CallRepeating("Ping", 0.1f, 0.1f);
  engine.scene().Destroy(object);
  Frames(60);
  EXPECT_EQ(engine.calls().pendingCount(), 0u);
}

TEST_F(NamedCalls, PausedTimeHoldsCalls) {
  rec.CallLater("Ping", 1);
  vm::Time::SetTimeScale(0.0001f);
  Frames(600);
  EXPECT_EQ(rec.calls, 0);
  vm::Time::SetTimeScale(1);
  Frames(60);
  EXPECT_EQ(rec.calls, 1);
}

TEST_F(NamedCalls, SendMessageReachesEveryComponentThatHasTheMethod) {
  HookRecorder& second = *object.AddComponent<HookRecorder>();
  object.SendMessage("Take", vm::MethodArg::Int(7));
  object.SendMessage("Unknown");
  rec.SendMessage("Ping");
  EXPECT_EQ(rec.lastArg, 7);
  EXPECT_EQ(second.lastArg, 7);
  EXPECT_EQ(second.calls, 1);
  object.SendMessage("Take", vm::MethodArg::String("seven"));  // cannot become an int: ignored
  EXPECT_EQ(rec.lastArg, 7);
}

// Each way of naming a method, twice: one warning per name and receiver, none for names that exist.
TEST_F(NamedCalls, AnUnknownNameWarnsOncePerNameAndReceiver) {
  vm::SceneObject& other = engine.scene().CreateObject("Game Manager");
  HookRecorder& otherRec = *other.AddComponent<HookRecorder>();
  auto& unlisted = *other.AddComponent<namedcalls::Unlisted>();
  vm::LogCapture log;
  for (int round = 0; round < 2; ++round) {
    rec.CallLater("NoSuchMethod", 0.1f);
    rec.CallRepeating("NoSuchMethod", 0.1f, 1);
    rec.CancelCall("NoSuchMethod");
    EXPECT_FALSE(rec.IsCallPending("NoSuchMethod"));
    EXPECT_FALSE(rec.StartRoutine("NoSuchMethod"));
    rec.StopRoutine("NoSuchMethod");
    rec.CallLater("Misspelt", 0.1f);
    otherRec.CallLater("NoSuchMethod", 0.1f);  // the same class: already told
    unlisted.CallLater("NoSuchMethod", 0.1f);
    object.SendMessage("NoSuchMethod");  // no component of "o" has it
    other.SendMessage("NoSuchMethod");
    other.SendMessage("Ping");  // one component has it: not unknown
    rec.CallLater("Ping", 0.1f);
    rec.CancelCall("Ping");
  }
  std::vector<std::string> warnings;
  for (const vm::LogLine& line : log.lines())
    if (line.level == vm::LogLevel::Warning) warnings.push_back(line.text);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "unknown name \"NoSuchMethod\" in a call or message on HookRecorder",
                          "unknown name \"Misspelt\" in a call or message on HookRecorder",
                          "unknown name \"NoSuchMethod\" in a call or message on namedcalls::Unlisted",
                          "unknown name \"NoSuchMethod\" in a call or message on \"o\"",
                          "unknown name \"NoSuchMethod\" in a call or message on \"Game Manager\"",
                      }));
  Frames(10);
  EXPECT_EQ(otherRec.calls, 2) << "the messages that had a receiver arrived";
}

TEST_F(NamedCalls, ACallbackMayScheduleItselfAgain) {
  struct Again : vm::Component {
    int runs = 0;
    void Tick() {
      if (++runs < 3) CallLater("Tick", 0);
    }
  };
  static bool registered = [] {
    vm::ClassRegistrar<Again>("NamedCallsAgain", [](vm::ClassBuilder<Again>& c) { c.Method<&Again::Tick>("Tick"); });
    return true;
  }();
  (void)registered;
  Again& again = *object.AddComponent<Again>();
  again.CallLater("Tick", 0);
  Frames(5);
  EXPECT_EQ(again.runs, 3) << "one run a frame, not a loop within one";
}

}  // namespace
