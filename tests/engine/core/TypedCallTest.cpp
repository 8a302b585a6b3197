// Typed calls (CallLater<&Door::Close>(t), StartRoutine<&Door::Swing>(90)) are the calls by the name
// the member is registered under: scheduled alike, and cancelled or stopped by either form.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypedMethod.h"
#include "engine/io/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Each method appends a line to the journal, so a test can read off what ran, how often and in
// what order. The routines write once before and once after a one-second wait: a routine stopped
// in between leaves its first line without the second.
class Door : public vm::Component {
 public:
  Lines journal;
  virtual void Close() { journal.push_back("close"); }
  void Lock() { journal.push_back("lock"); }
  void Forgotten() { journal.push_back("forgotten"); }  // never registered
  vm::Routine Swing(float degrees) {
    journal.push_back("swing " + std::to_string(static_cast<int>(degrees)));
    co_await vm::WaitSeconds{1};
    journal.push_back("swung");
  }
  vm::Routine Creak() {
    journal.push_back("creak");
    co_await vm::WaitSeconds{1};
    journal.push_back("creaked");
  }
};

// Inherits Door's registered methods.
class SlidingDoor : public Door {};

// Registers its override of Close under the same name.
class RevolvingDoor : public Door {
 public:
  void Close() override { journal.push_back("revolve"); }
};

}  // namespace

// Ties member pointers to names. Typed calls look up the name through the pointer, so a member
// left out here, such as Forgotten, has no name to be scheduled under.
VM_REGISTER_COMPONENT(Door) {
  c.Method<&Door::Close>("Close");
  c.Method<&Door::Lock>("Bolt");  // registered names need not be the member's
  c.Routine<&Door::Swing>("Swing");
  c.Routine<&Door::Creak>("Creak");
}
VM_REGISTER_COMPONENT(SlidingDoor) { c.BaseClass<Door>(); }
// The base entries come in first, then "Close" is registered again for the override. On this class
// both &Door::Close and &RevolvingDoor::Close must lead to that one "Close" entry.
VM_REGISTER_COMPONENT(RevolvingDoor) {
  c.BaseClass<Door>();
  c.Method<&RevolvingDoor::Close>("Close");
}

namespace {

class TypedCalls : public ::testing::Test, public vm::test::EngineFixture {
 protected:
  // The scene owns the new object and component, so the reference is good for as long as the
  // fixture's engine. The object name "door" shows up again in the log text that the
  // inactive-object test expects.
  template <class D = Door>
  D& Make() {
    return *engine.scene().CreateObject("door").AddComponent<D>();
  }
};

TEST_F(TypedCalls, RunInTheOrderTheyAreScheduledAmongCallsByName) {
  Door& door = Make();
  door.CallLater<&Door::Close>(0.5f);
  door.CallLater("Bolt", 0.5f);
  door.CallLater<&Door::Lock>(0.5f);
  door.CallLater("Close", 0.5f);
  // The repeating call is scheduled last but is due first, at 0.1 s, and gives the leading
  // "close". The other four are all due at 0.5 s and run in the order they were scheduled, typed
  // and named mixed: close, lock, lock, close. The next repeat would come at 1.1 s, after the test
  // has ended.
  door.CallRepeating<&Door::Close>(0.1f, 1.0f);
  Frames(30);  // 0.5 s
  EXPECT_EQ(door.journal, (Lines{"close", "close", "lock", "lock", "close"}));
}

enum class Kind { Plain, Sliding, Revolving };

// One way to schedule a call, one way to cancel it, and the two ways to ask whether it is pending.
// The functions take a Door& whatever the kind, so a case that needs the subclass's own member
// casts down.
struct CallCase {
  const char* what;
  Kind kind;
  std::function<void(Door&)> schedule, cancel;
  std::function<bool(Door&)> pendingByName, pendingTyped;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text in place of the
// raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* out) { *out << c.what; }

class TypedCallCancel : public TypedCalls, public ::testing::WithParamInterface<CallCase> {
 protected:
  Door& MakeOf(Kind kind) {
    // Plain leaves the switch and reaches the return below it, so a Door comes back for every
    // kind.
    switch (kind) {
      case Kind::Sliding: return Make<SlidingDoor>();
      case Kind::Revolving: return Make<RevolvingDoor>();
      case Kind::Plain: break;
    }
    return Make();
  }
};

// The cases pair a typed schedule with a cancel by name, and the reverse, so that a call kept
// under two separate identities would show up as still pending. The static_casts to RevolvingDoor
// are valid because Kind::Revolving makes MakeOf create exactly that class; changing the kind of
// that case would make them undefined behaviour.
const CallCase kCallCases[] = {
    {"typed later, cancelled by name", Kind::Plain, [](Door& d) { d.CallLater<&Door::Close>(0.2f); },
     [](Door& d) { d.CancelCall("Close"); }, [](Door& d) { return d.IsCallPending("Close"); },
     [](Door& d) { return d.IsCallPending<&Door::Close>(); }},
    {"by name, cancelled typed", Kind::Plain, [](Door& d) { d.CallLater("Close", 0.2f); },
     [](Door& d) { d.CancelCall<&Door::Close>(); }, [](Door& d) { return d.IsCallPending("Close"); },
     [](Door& d) { return d.IsCallPending<&Door::Close>(); }},
    {"typed repeating, cancelled by name", Kind::Plain,
     [](Door& d) { d.CallRepeating<&Door::Close>(0.2f, 0.2f); }, [](Door& d) { d.CancelCall("Close"); },
     [](Door& d) { return d.IsCallPending("Close"); }, [](Door& d) { return d.IsCallPending<&Door::Close>(); }},
    {"a member registered under another name", Kind::Plain,
     [](Door& d) { d.CallLater<&Door::Lock>(0.2f); }, [](Door& d) { d.CancelCall("Bolt"); },
     [](Door& d) { return d.IsCallPending("Bolt"); }, [](Door& d) { return d.IsCallPending<&Door::Lock>(); }},
    {"a base class's method on a subclass", Kind::Sliding,
     [](Door& d) { d.CallLater<&Door::Close>(0.2f); }, [](Door& d) { d.CancelCall("Close"); },
     [](Door& d) { return d.IsCallPending("Close"); }, [](Door& d) { return d.IsCallPending<&Door::Close>(); }},
    {"the base member where the subclass registers its override", Kind::Revolving,
     [](Door& d) { d.CallLater<&Door::Close>(0.2f); },
     [](Door& d) { static_cast<RevolvingDoor&>(d).CancelCall<&RevolvingDoor::Close>(); },
     [](Door& d) { return d.IsCallPending("Close"); },
     [](Door& d) { return static_cast<RevolvingDoor&>(d).IsCallPending<&RevolvingDoor::Close>(); }},
    {"cancelling every call", Kind::Plain, [](Door& d) { d.CallLater<&Door::Lock>(0.2f); },
     [](Door& d) { d.CancelCalls(); }, [](Door& d) { return d.IsCallPending("Bolt"); },
     [](Door& d) { return d.IsCallPending<&Door::Lock>(); }},
};

// Both queries must agree before and after the cancel. The 60 frames then run one second, well
// past the 0.2 s delay and several repeats, so a call that was merely hidden from the queries
// would still write to the journal.
TEST_P(TypedCallCancel, ThePendingCallIsTheOneByName) {
  const CallCase& c = GetParam();
  Door& door = MakeOf(c.kind);
  c.schedule(door);
  EXPECT_TRUE(c.pendingByName(door));
  EXPECT_TRUE(c.pendingTyped(door));
  c.cancel(door);
  EXPECT_FALSE(c.pendingByName(door));
  EXPECT_FALSE(c.pendingTyped(door));
  Frames(60);
  EXPECT_EQ(door.journal, Lines{});
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCallCancel, ::testing::ValuesIn(kCallCases));

TEST_F(TypedCalls, AnOverrideRegisteredUnderTheNameIsWhatRuns) {
  RevolvingDoor& door = Make<RevolvingDoor>();
  Door& asDoor = door;
  // The static type here is Door and the pointer names Door's member, yet the object is a
  // RevolvingDoor, so "revolve" is expected. A delay of 0 is due by the next frame, which is why
  // one frame is enough.
  asDoor.CallLater<&Door::Close>(0);
  Frames(1);
  EXPECT_EQ(door.journal, (Lines{"revolve"}));
}

TEST_F(TypedCalls, OneMemberOnSeveralClassesFindsEachClassesEntry) {
  Door& plain = Make();
  Door& sliding = Make<SlidingDoor>();
  Door& revolving = Make<RevolvingDoor>();
  // The same member pointer is used on three classes in turn and then on the first again. A lookup
  // remembered for the pointer alone, without the class, would give the later doors the wrong
  // entry. The plain door is listed twice and so closes twice.
  for (Door* d : {&plain, &sliding, &revolving, &plain}) d->CallLater<&Door::Close>(0.1f);
  revolving.CancelCall("Close");  // the override's entry, which the typed call found
  Frames(10);
  EXPECT_EQ(plain.journal, (Lines{"close", "close"}));
  EXPECT_EQ(sliding.journal, (Lines{"close"}));
  EXPECT_EQ(revolving.journal, Lines{});
}

// A way to start a routine, a way to stop it, and the journal that tells whether the stop took
// hold.
struct RoutineCase {
  const char* what;
  std::function<void(Door&)> start, stop;
  Lines journal;  // after the stop and two seconds
};

void PrintTo(const RoutineCase& c, std::ostream* out) { *out << c.what; }

class TypedRoutineStop : public TypedCalls, public ::testing::WithParamInterface<RoutineCase> {};

const RoutineCase kRoutineCases[] = {
    {"typed start with an argument, stopped by name", [](Door& d) { d.StartRoutine<&Door::Swing>(90.0f); },
     [](Door& d) { d.StopRoutine("Swing"); }, {"swing 90"}},
    {"started by name, stopped typed", [](Door& d) { d.StartRoutine("Creak"); },
     [](Door& d) { d.StopRoutine<&Door::Creak>(); }, {"creak"}},
    {"stopping another name leaves it running", [](Door& d) { d.StartRoutine<&Door::Creak>(); },
     [](Door& d) { d.StopRoutine("Swing"); }, {"creak", "creaked"}},
    {"started by value: no name to stop it by", [](Door& d) { d.StartRoutine(d.Creak()); },
     [](Door& d) { d.StopRoutine<&Door::Creak>(); }, {"creak", "creaked"}},
    {"two typed starts, both stopped", [](Door& d) {
       // Two routines now run under one name. A single stop must end both, so neither "swung"
       // appears.
       d.StartRoutine<&Door::Swing>(1.0f);
       d.StartRoutine<&Door::Swing>(2.0f);
     },
     [](Door& d) { d.StopRoutine("Swing"); }, {"swing 1", "swing 2"}},
};

TEST_P(TypedRoutineStop, StopByNameReachesTypedStarts) {
  const RoutineCase& c = GetParam();
  Door& door = Make();
  c.start(door);
  // One frame lets the routine write its first line while leaving nearly all of its one-second
  // wait. The 120 frames after the stop are two seconds, so a routine that survived has time to
  // write its second line.
  Frames(1);
  c.stop(door);
  Frames(120);
  EXPECT_EQ(door.journal, c.journal);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedRoutineStop, ::testing::ValuesIn(kRoutineCases));

TEST_F(TypedCalls, ATypedStartOnAnInactiveObjectIsRefusedByName) {
  Door& door = Make();
  // The object must be inactive before the start. The result then tests false, and the log names
  // the routine by its registered name although the call was typed.
  door.object().SetActive(false);
  vm::LogCapture log;
  EXPECT_FALSE(door.StartRoutine<&Door::Swing>(90.0f));
  EXPECT_TRUE(log.Contains("routine \"Swing\" not started: \"door\" is inactive"));
  EXPECT_EQ(door.journal, Lines{}) << "the routine is not even made";
}

// A typed call of a member nobody registered cannot be the call of any name.
TEST_F(TypedCalls, AMemberThatIsNotRegisteredFailsLoudly) {
  Door& door = Make();
#ifndef NDEBUG
  // The threadsafe style runs the test binary again for the child process instead of carrying on
  // from a bare fork, which matters once other threads exist. The call has to end the process in a
  // build with assertions on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(door.CallLater<&Door::Forgotten>(0), "not registered");
#else
  // With NDEBUG the process survives: the calls do nothing but log. CallLater and CallRepeating
  // name the same member, so the error is counted once for both.
  vm::LogCapture log;
  door.CallLater<&Door::Forgotten>(0);
  door.CallRepeating<&Door::Forgotten>(0, 1);
  Frames(2);
  EXPECT_EQ(log.Count(vm::LogLevel::Error), 1) << "once per member";
  EXPECT_TRUE(log.Contains("Door::Forgotten on Door: the method is not registered"));
  EXPECT_EQ(door.journal, Lines{});
#endif
}

// Every member pointer that a typed call anywhere in this program names (the game, the test kit, these
// tests) is registered by some class, so no typed call can end in the failure above.
TEST(TypedCallsInTheProgram, EveryOneNamesARegisteredMethod) {
  const auto classes = vm::ComponentRegistry::All();
  bool listed = false;
  for (const vm::TypedMethod* typed : vm::TypedMethod::All()) {
    // Guards against a pass on an empty list: with no entries the loop would check nothing. Lock
    // serves as the probe because typed calls above name it.
    listed = listed || typed->key() == vm::MemberKey<&Door::Lock>();
    if (typed->key() == vm::MemberKey<&Door::Forgotten>()) continue;  // the failure case above
    // The search goes by member key and not by name, so it also holds for members registered under
    // another name, such as Lock under "Bolt".
    EXPECT_TRUE(std::any_of(classes.begin(), classes.end(),
                            [&](const vm::ClassInfo* c) { return c->FindMethodOf(typed->key()) != nullptr; }))
        << typed->spelling() << " is named by a typed call and registered by no class";
  }
  EXPECT_TRUE(listed) << "a typed call made in this file is on the list";
}

}  // namespace
