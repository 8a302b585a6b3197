#include <gtest/gtest.h>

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
