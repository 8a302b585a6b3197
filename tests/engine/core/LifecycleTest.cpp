/*
 * Steps a real engine at 1/60 s a frame and checks when component hooks fire, in what order, and
 * what survives destruction. Components made in a test write to the shared journal, which is then
 * compared with the expected lines; handles, queries and scheduler counts show the rest. Outside a
 * build, creation hooks run inside AddComponent. Between BeginBuild and EndBuild they are held
 * back, while destruction asked for with Destroy takes effect within a later step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "tests/engine/core/HookRecorder.h"

using vmtest::HookRecorder;
using vmtest::Journal;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is static and outlives a fixture, so each test starts by emptying it.
  void SetUp() override { Journal().clear(); }
  void Frame() { engine.Step(1.0 / 60); }
  vm::Engine engine;
  // Declared after engine because members initialise in that order and this refers into it.
  vm::Scene& scene = engine.scene();
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInOrderFromCreationToDestruction) {
  vm::SceneObject& o = scene.CreateObject("a");
  o.AddComponent<HookRecorder>();
  // Both hooks have run before AddComponent returns, with no frame stepped yet.
  EXPECT_EQ(Journal(), (Lines{"a.OnCreated", "a.OnEnabled"}));
  Frame();
  Frame();
  EXPECT_EQ(o.GetComponent<HookRecorder>()->frames, 2);
  scene.Destroy(o);
  EXPECT_EQ(Journal().size(), 3u) << "destruction waits for the end of the frame";
  Frame();
  // OnFirstFrame appears once despite two live frames, and OnDisabled comes before OnDestroyed.
  EXPECT_EQ(Journal(), (Lines{"a.OnCreated", "a.OnEnabled", "a.OnFirstFrame", "a.OnDisabled", "a.OnDestroyed"}));
}

TEST_F(Lifecycle, EnablingAndActivationEachFireEnableAndDisable) {
  vm::SceneObject& parent = scene.CreateObject("p");
  vm::SceneObject& child = scene.CreateObject("c", &parent.transform());
  auto* rec = child.AddComponent<HookRecorder>();
  Journal().clear();
  rec->SetEnabled(false);
  rec->SetEnabled(false);  // no change, no hook
  rec->SetEnabled(true);
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  child.SetActive(false);
  parent.SetActive(true);  // the child stays inactive by itself: nothing fires
  child.SetActive(true);
  // In turn: SetEnabled(false), SetEnabled(true), the parent going inactive, and the child's own
  // reactivation. A hook fires only when the combined state of component, object and parents
  // changes, so deactivating a child under an inactive parent is silent.
  EXPECT_EQ(Journal(), (Lines{"c.OnDisabled", "c.OnEnabled", "c.OnDisabled", "c.OnEnabled"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveIsCreatedAtFirstActivation) {
  // The build holds hooks back while the object is still active, leaving time to deactivate it
  // first.
  scene.BeginBuild();
  vm::SceneObject& o = scene.CreateObject("late");
  o.SetActive(false);
  o.AddComponent<HookRecorder>();
  scene.EndBuild();
  EXPECT_TRUE(Journal().empty());
  Frame();
  o.SetActive(true);
  // Activation runs both hooks at once; OnFirstFrame still waits for the next step.
  EXPECT_EQ(Journal(), (Lines{"late.OnCreated", "late.OnEnabled"}));
  Frame();
  EXPECT_EQ(Journal().back(), "late.OnFirstFrame");
}

TEST_F(Lifecycle, BuildRunsHooksObjectByObjectAfterEverythingExists) {
  scene.BeginBuild();
  vm::SceneObject& a = scene.CreateObject("a");
  a.AddComponent<HookRecorder>();
  vm::SceneObject& b = scene.CreateObject("b", &a.transform());
  b.AddComponent<HookRecorder>();
  b.AddComponent<HookRecorder>()->SetEnabled(false);
  EXPECT_TRUE(Journal().empty()) << "no hook while building";
  EXPECT_EQ(scene.Find("a"), nullptr) << "an unstarted build is not found";
  scene.EndBuild();
  // The closing b.OnCreated is from the disabled second recorder: being disabled withholds
  // OnEnabled but not OnCreated.
  EXPECT_EQ(Journal(), (Lines{"a.OnCreated", "a.OnEnabled", "b.OnCreated", "b.OnEnabled", "b.OnCreated"}));
}

// First-frame hook for a component deactivated earlier in the same first-frame pass still runs.
class Deactivator : public vm::Component {
 public:
  vm::SceneObject* victim = nullptr;

 protected:
  void OnFirstFrame() override { victim->SetActive(false); }
};

TEST_F(Lifecycle, FirstFramePassServesEveryComponentNewThisFrame) {
  vm::SceneObject& first = scene.CreateObject("first");
  vm::SceneObject& second = scene.CreateObject("second");
  first.AddComponent<Deactivator>()->victim = &second;
  auto* rec = second.AddComponent<HookRecorder>();
  Journal().clear();
  Frame();
  // SetActive fires OnDisabled inside the Deactivator's hook, so it comes first. The recorder
  // still gets its first-frame hook, because the pass serves what was new when the frame began.
  EXPECT_EQ(Journal(), (Lines{"second.OnDisabled", "second.OnFirstFrame"}));
  EXPECT_EQ(rec->frames, 0) << "inactive by the frame pass";
  second.SetActive(true);
  Frame();
  EXPECT_EQ(Journal().back(), "second.OnEnabled") << "the first frame is not repeated";
  EXPECT_EQ(rec->frames, 1);
}

TEST_F(Lifecycle, DestroyedTargetsReadAsEmptyHandles) {
  vm::SceneObject& o = scene.CreateObject("doomed");
  vm::SceneObject& child = scene.CreateObject("child", &o.transform());
  vm::Ref<vm::SceneObject> objectRef(o);
  vm::Ref<HookRecorder> childRec(child.AddComponent<HookRecorder>());
  vm::Ref<vm::Transform> childTransform(child.transform());
  scene.Destroy(o);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  Frame();
  EXPECT_FALSE(objectRef);
  // Destroying the parent takes the child along, with its components and transform.
  EXPECT_FALSE(childRec);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(scene.objectCount(), 0u);

  // A new object in a reused slot is not reachable through an old handle.
  for (int i = 0; i < 200; ++i) scene.CreateObject("filler");
  EXPECT_EQ(objectRef.Get(), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  vm::SceneObject& o = scene.CreateObject("o");
  auto* rec = o.AddComponent<HookRecorder>();
  vm::Ref<HookRecorder> ref(rec);
  // Frames add up to 0.33 s after the first 20 and 0.67 s after 40, so the 0.5 s delay ends in the
  // second loop.
  scene.Destroy(*rec, 0.5f);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(ref) << "a delay of 0.5 s has not passed after 20 frames";
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<HookRecorder>(), nullptr);
  EXPECT_EQ(scene.Find("o"), &o);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
  auto* rec = scene.CreateObject("o").AddComponent<HookRecorder>();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(rec->physicsSteps, 50) << "one second at 0.02 s a step";
  vm::Time::SetTimeScale(0.0001f);
  // Ten seconds scaled by 0.0001 add only 0.001 s, far below the 0.02 s a physics step needs.
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(rec->physicsSteps, 50) << "paused: ten seconds make no step";
}

TEST_F(Lifecycle, QueriesFindActiveObjectsByNamePathTagAndType) {
  vm::SceneObject& hud = scene.CreateObject("HUD");
  vm::SceneObject& canvas = scene.CreateObject("Canvas", &hud.transform());
  vm::SceneObject& wave = scene.CreateObject("Wave", &canvas.transform());
  wave.SetTag("Respawn");
  wave.SetLayer(14);
  // A second "Wave" with the same tag, but inactive, so a query that ignored activity would return
  // it too.
  vm::SceneObject& hidden = scene.CreateObject("Wave");
  hidden.SetActive(false);
  hidden.SetTag("Respawn");
  auto* rec = hidden.AddComponent<HookRecorder>();

  EXPECT_EQ(scene.Find("Wave"), &wave);
  EXPECT_EQ(scene.Find("HUD/Canvas/Wave"), &wave);
  EXPECT_EQ(scene.Find("Canvas/Wave"), nullptr) << "paths start at a root";
  EXPECT_EQ(scene.FindAllWithTag("Respawn"), std::vector<vm::SceneObject*>{&wave});
  EXPECT_EQ(scene.FindInLayer(14), std::vector<vm::SceneObject*>{&wave});
  EXPECT_EQ(scene.FindComponent<HookRecorder>(), nullptr);
  // Passing true lets the search include inactive objects.
  EXPECT_EQ(scene.FindComponent<HookRecorder>(true), rec);
  // The search below an object begins with the object itself.
  EXPECT_EQ(hud.GetComponentInChildren<vm::Transform>(), &hud.transform());
  EXPECT_EQ(wave.GetComponentInParent<HookRecorder>(), nullptr);
}

TEST_F(Lifecycle, KeptObjectsOutliveASceneUnload) {
  vm::SceneObject& keeper = scene.CreateObject("keeper");
  keeper.AddComponent<HookRecorder>();
  vm::SceneObject& level = scene.CreateObject("level");
  level.AddComponent<HookRecorder>();
  scene.KeepAcrossLoads(keeper);
  Journal().clear();
  // With false, kept objects are spared. The others are gone when the call returns, with no frame
  // stepped.
  scene.DestroyAll(false);
  EXPECT_EQ(Journal(), (Lines{"level.OnDisabled", "level.OnDestroyed"}));
  EXPECT_EQ(scene.Find("keeper"), &keeper);
}

}  // namespace

namespace {

// Looks up, at creation, an object that comes later in the same build.
class EarlyFinder : public vm::Component {
 public:
  vm::SceneObject* found = nullptr;

 protected:
  // Runs during EndBuild, before the hooks of objects created later in the build.
  void OnCreated() override { found = object().scene().Find("later"); }
};

TEST_F(Lifecycle, CreationHooksFindObjectsLaterInTheSameBuild) {
  scene.BeginBuild();
  auto* finder = scene.CreateObject("first").AddComponent<EarlyFinder>();
  vm::SceneObject& later = scene.CreateObject("later");
  later.AddComponent<HookRecorder>();
  vm::SceneObject& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  scene.EndBuild();
  // All active objects of the build become findable before the first creation hook runs, so
  // "first" sees "later" although its recorder has not had OnCreated yet.
  EXPECT_EQ(finder->found, &later);
  EXPECT_EQ(scene.Find("hidden"), nullptr);
  EXPECT_EQ(Journal(), (Lines{"later.OnCreated", "later.OnEnabled"}));
}

}  // namespace

namespace {

// Destroy hooks that try to keep their component alive: re-enabling it, re-activating the object,
// scheduling calls and routines. None of it may outlive the destruction.
class Clinger : public vm::Component {
 public:
  Clinger* other = nullptr;
  void Ping() {}
  // Loops without end, so a running count of zero can only mean that it was stopped or refused.
  vm::Routine Linger() {
    while (true) co_await vm::NextFrame{};
  }

 protected:
  // Runs while the component is being taken down and asks for the opposite state on both levels.
  void OnDisabled() override {
    SetEnabled(true);
    object().SetActive(true);
  }
  void OnDestroyed() override {
    CallLater("Ping", 1);
    StartRoutine(Linger());
    // The other component may already have had its own OnDestroyed, so a cleanup done once per
    // component before that hook would miss this call.
    if (other) other->CallLater("Ping", 1);
  }
};

}  // namespace

// CallLater finds Ping by this name. Unregistered, it would schedule nothing and the pending count
// of zero would prove nothing.
VM_REGISTER_COMPONENT(Clinger) { c.Method<&Clinger::Ping>("Ping"); }

namespace {

TEST_F(Lifecycle, DestroyHooksCannotReviveWhatIsBeingDestroyed) {
  vm::SceneObject& o = scene.CreateObject("clingy");
  auto* first = o.AddComponent<Clinger>();
  auto* second = o.AddComponent<Clinger>();
  // Components of one object are destroyed in the order they were added, so first is finished when
  // second calls it.
  second->other = first;  // reaches back to one whose hooks already ran
  vm::SceneObject& loose = scene.CreateObject("loose");
  auto* alone = loose.AddComponent<Clinger>();
  Frame();
  scene.Destroy(o);
  // Covers the other route: the component alone is destroyed and its object stays.
  scene.Destroy(*alone);
  Frame();
  EXPECT_EQ(scene.liveComponentCount(), 0u);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
  EXPECT_EQ(engine.calls().pendingCount(), 0u);
  // 90 frames are 1.5 s, past the 1 s delay of the calls.
  for (int i = 0; i < 90; ++i) Frame();  // a dangling call or routine would fire here
}

}  // namespace
