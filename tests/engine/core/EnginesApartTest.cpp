// Engines alive together share nothing a game can see: each step reads its own engine's clock,
// random stream, modules, cameras, listener and quit request, and its objects' handles come from
// its own table.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/CachedComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/math/Random.h"
#include "engine/render-model/Camera.h"
#include "engine/time/Time.h"

namespace {

// What the engine at work looked like from inside each of its frames.
struct Seen {
  vm::Engine* engine;
  float time;
  std::uint64_t bits;
};

class Witness : public vm::Component {
 public:
  std::vector<Seen> seen;

 protected:
  void OnFrame() override { seen.push_back({&vm::Engine::Current(), vm::Time::time(), vm::Random::stream().NextBits()}); }
};

struct Counter {
  int count = 0;
};

TEST(EnginesApart, EachStepReadsItsOwnEnginesClockAndRandomStream) {
  vm::Engine a;
  vm::Random::Seed(7);  // the engine made last is the current one
  Witness& inA = *a.scene().CreateObject("A").AddComponent<Witness>();
  vm::Engine b;
  vm::Random::Seed(8);
  vm::Time::SetTimeScale(0.5f);
  Witness& inB = *b.scene().CreateObject("B").AddComponent<Witness>();
  for (int i = 0; i < 3; ++i) {
    a.Step(0.1);
    b.Step(0.1);
  }
  vm::RandomStream sevens(7), eights(8);
  ASSERT_EQ(inA.seen.size(), 3u);
  ASSERT_EQ(inB.seen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(inA.seen[i].engine, &a);
    EXPECT_EQ(inB.seen[i].engine, &b);
    EXPECT_FLOAT_EQ(inA.seen[i].time, 0.1f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(inB.seen[i].time, 0.05f * static_cast<float>(i + 1)) << "b's time scale is b's alone";
    EXPECT_EQ(inA.seen[i].bits, sevens.NextBits());
    EXPECT_EQ(inB.seen[i].bits, eights.NextBits());
  }
  EXPECT_EQ(a.clock().timeScale, 1.0f);
}

TEST(EnginesApart, EnginesOneAfterAnotherDrawOneStream) {
  auto draw = [] { return vm::Random::stream().NextBits(); };
  vm::RandomStream expected(5);
  vm::Random::Seed(5);  // no engine: the process's stream
  {
    vm::Engine first;
    EXPECT_EQ(draw(), expected.NextBits());
  }
  {
    vm::Engine second;  // carries on where the first left the stream
    EXPECT_EQ(draw(), expected.NextBits());
  }
  EXPECT_EQ(draw(), expected.NextBits());
}

TEST(EnginesApart, EachEngineHandsOutItsOwnHandlesAndAnEndedOnesReadEmpty) {
  vm::Ref<vm::SceneObject> gone;
  vm::HandleId firstInAlone;
  {
    vm::Engine alone;
    firstInAlone = alone.scene().CreateObject("X").handleId();
  }
  vm::Engine a;
  vm::SceneObject& inA = a.scene().CreateObject("X");
  vm::Ref<vm::SceneObject> madeWhileBRan;
  vm::Ref<Witness> addedWhileBRan;
  {
    vm::Engine b;
    vm::SceneObject& inB = b.scene().CreateObject("X");
    madeWhileBRan = &a.scene().CreateObject("Z");  // joins a's table, though b is current
    addedWhileBRan = madeWhileBRan->AddComponent<Witness>();
    gone = &inB;
    EXPECT_EQ(inB.handleId().index, firstInAlone.index) << "slots do not depend on other engines";
    EXPECT_EQ(inA.handleId().index, firstInAlone.index);
    EXPECT_NE(inB.handleId(), inA.handleId());
    EXPECT_EQ(vm::Ref<vm::SceneObject>(inA).Get(), &inA) << "a handle resolves whichever engine is current";
    ASSERT_EQ(gone.Get(), &inB);
  }
  EXPECT_FALSE(gone);
  EXPECT_TRUE(madeWhileBRan && addedWhileBRan) << "a's objects outlive b";
  vm::Engine c;  // a new engine's first slot must not answer for the ended engine's
  c.scene().CreateObject("Y");
  EXPECT_FALSE(gone);
}

TEST(EnginesApart, StateModulesAndCachedComponentsAreEachEnginesOwn) {
  vm::Engine a;
  Witness& inA = *a.scene().CreateObject("A").AddComponent<Witness>();
  a.GetOrCreateState<Counter>().count = 3;
  vm::Engine b;
  EXPECT_EQ(b.GetOrCreateState<Counter>().count, 0);
  EXPECT_EQ(vm::FindCachedComponent<Witness>(b), nullptr) << "a's scene is not b's";
  Witness& inB = *b.scene().CreateObject("B").AddComponent<Witness>();
  EXPECT_EQ(vm::FindCachedComponent<Witness>(a), &inA);
  EXPECT_EQ(vm::FindCachedComponent<Witness>(b), &inB);
  EXPECT_EQ(a.GetOrCreateState<Counter>().count, 3);

  // Found again once the cached one is gone.
  Witness& secondInA = *a.scene().CreateObject("A2").AddComponent<Witness>();
  a.scene().Destroy(inA.object());
  a.Step(0.02);
  EXPECT_EQ(vm::FindCachedComponent<Witness>(a), &secondInA);
}

TEST(EnginesApart, MainCameraListenerAndQuitBelongToTheEngineThatHasThem) {
  vm::Engine a;
  vm::SceneObject& eye = a.scene().CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  vm::Camera& camera = *eye.AddComponent<vm::Camera>();
  vm::Engine b;
  EXPECT_EQ(vm::Camera::main(), nullptr) << "b has no camera";
  EXPECT_TRUE(vm::Camera::allCameras().empty());
  a.MakeCurrent();
  EXPECT_EQ(vm::Camera::main(), &camera);
  vm::AudioListener::SetVolume(0.25f);
  b.MakeCurrent();
  EXPECT_EQ(vm::AudioListener::volume(), 1.0f) << "a's volume is a's";

  struct Quitter : vm::Component {
    void OnFrame() override { vm::Application::Quit(); }
  };
  b.scene().CreateObject("Q").AddComponent<Quitter>();
  a.Step(0.02);
  b.Step(0.02);
  a.Step(0.02);
  EXPECT_TRUE(b.quitRequested());
  EXPECT_FALSE(a.quitRequested()) << "b's quit ends b";
  EXPECT_FALSE(vm::Application::quitRequested());
}

}  // namespace
