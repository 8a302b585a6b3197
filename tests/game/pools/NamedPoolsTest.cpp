/*
 * Exercises NamedPools, which keeps inactive copies of templates in pools keyed by object name,
 * parked under a shared holder object. The first Spawn of a template makes five copies and lends
 * one; Recycle finds the pool again through the object's current name and parks it, or destroys it
 * when it does not fit. Further tests cover the component that recycles its object after a delay,
 * a scene load that destroys holder and copies, a second engine with pools of its own, and the
 * filler that makes pools ahead of use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "game/pools/NamedPools.h"
#include "game/pools/NamedPoolFiller.h"
#include "game/pools/RecycleAfterDelay.h"
#include "tests/engine/core/EngineFixture.h"

using vaultmire::NamedPools;

namespace {

class NamedPoolsTest : public ::testing::Test, public vm::test::EngineFixture {
 protected:
  // The engine's own pools: a fresh engine starts with none.
  NamedPools& Pools() { return NamedPools::Current(); }

  // A template written in place; `extra` adds components to its root.
  const vm::ObjectTemplate* Make(const std::string& name, const std::string& extra = "") {
    // Both strings are spliced in unescaped, so the name must need no JSON escaping and extra must
    // be whole component objects, separated by commas.
    const std::string json = R"({"template": {"name": ")" + name + R"(", "components": [)" + extra + "]}}";
    auto spec = vm::SceneLoader::ParseTemplateText(json, name + ".json", engine.templates());
    EXPECT_TRUE(spec) << spec.error();
    templates.push_back(std::make_unique<vm::ObjectTemplate>(name + ".json", *spec));
    return templates.back().get();
  }
  // Looked up on each call and not kept, because a scene load destroys the holder and a later
  // Spawn makes another.
  vm::SceneObject* Holder() { return engine.scene().Find("LifeGaurd"); }

  // Declared before gib, whose initialiser already appends here. Each template has its own
  // allocation, so the pointers Make returned stay valid when the vector grows.
  std::vector<std::unique_ptr<vm::ObjectTemplate>> templates;
  const vm::ObjectTemplate* gib = Make("Gib");
};

TEST_F(NamedPoolsTest, FirstSpawnMakesFiveAndHandsOutTheLastParked) {
  vm::SceneObject* go = Pools().Spawn(gib);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(Pools().ParkedCount("Gib"), 4);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform().parent(), nullptr);
  // The copy carries the template's bare name, which is what Recycle later needs to find its pool.
  EXPECT_EQ(go->name(), "Gib");
  vm::SceneObject* holder = Holder();
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->transform().childCount(), 4);
  for (vm::Transform* parked : holder->transform().children()) EXPECT_FALSE(parked->object().activeSelf());
}

TEST_F(NamedPoolsTest, SixthSpawnWithoutHandBacksMakesANewCopy) {
  std::set<vm::SceneObject*> seen;
  for (int i = 0; i < 6; ++i) seen.insert(Pools().Spawn(gib));
  EXPECT_EQ(seen.size(), 6u);
  // A null result would count as one more distinct pointer in the set, so it is ruled out
  // separately.
  EXPECT_EQ(seen.count(nullptr), 0u);
  // Still zero after the sixth: an empty pool makes the single copy asked for, not another five.
  EXPECT_EQ(Pools().ParkedCount("Gib"), 0);
  EXPECT_EQ(Holder()->transform().childCount(), 0);
}

TEST_F(NamedPoolsTest, HandBackThenSpawnGivesTheSameObject) {
  vm::SceneObject* a = Pools().Spawn(gib);
  Pools().Recycle(a);
  Pools().Recycle(a);  // a second hand-back of a parked copy changes nothing
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(Pools().ParkedCount("Gib"), 5);
  // The copy handed back last is the first one out again.
  EXPECT_EQ(Pools().Spawn(gib), a);
  EXPECT_NE(Pools().Spawn(gib), a);
}

TEST_F(NamedPoolsTest, AParkedCopyMovedAwayIsHandedBackOnceAndOutOnce) {
  vm::SceneObject& elsewhere = engine.scene().CreateObject("Elsewhere");
  vm::SceneObject* a = Pools().Spawn(gib);
  Pools().Recycle(a);
  a->transform().SetParent(&elsewhere.transform());
  Pools().Recycle(a);  // still parked: a second hand-back changes nothing
  EXPECT_EQ(Pools().ParkedCount("Gib"), 5);
  std::set<vm::SceneObject*> seen;
  for (int i = 0; i < 5; ++i) seen.insert(Pools().Spawn(gib));
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.count(a), 1u);
}

TEST_F(NamedPoolsTest, HandBacksThatAreDestroyed) {
  struct Case {
    const char* what;
    bool rename;
    int maxPool;
  };
  // With a limit of 4, the first Spawn makes five and lends one, so four are parked and the
  // hand-back finds the pool full. The renamed copy is lost for another reason: no pool goes by
  // its new name.
  for (const Case& c : {Case{"renamed", true, 100}, Case{"pool full", false, 4}}) {
    Pools().Reset();
    Pools().maxPool = c.maxPool;
    vm::SceneObject* go = Pools().Spawn(gib);
    if (c.rename) go->SetName("Gib (cut)");
    // This reference turns empty when the object is destroyed, so it can be tested where the raw
    // pointer could not.
    vm::Ref<vm::SceneObject> kept = go;
    Pools().Recycle(go);
    Frames(1);
    EXPECT_FALSE(kept) << c.what;
    EXPECT_EQ(Pools().ParkedCount("Gib"), 4) << c.what;
  }
}

TEST_F(NamedPoolsTest, RecycleThisCountsFromTheLatestActivation) {
  const vm::ObjectTemplate* timed = Make("Splat", R"({"type": "RecycleAfterDelay", "fields": {"time": 2}})");
  vm::SceneObject* go = Pools().Spawn(timed);
  ASSERT_EQ(Pools().ParkedCount("Splat"), 4) << "copies parked at creation do not hand themselves back";
  Frames(30);
  Pools().Recycle(go);
  Frames(30);  // 1 s: spawned again, the same copy
  ASSERT_EQ(Pools().Spawn(timed), go);
  Frames(66);  // 2.1 s: the first activation's two seconds have passed
  EXPECT_TRUE(go->activeSelf());
  // The second activation came at frame 60, so its two seconds end at frame 180, between the
  // checks at frames 126 and 186.
  Frames(60);  // 3.1 s
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(Pools().ParkedCount("Splat"), 5);
}

TEST_F(NamedPoolsTest, SceneLoadNeverLeavesADestroyedCopyToHandOut) {
  vm::Ref<vm::SceneObject> out = Pools().Spawn(gib);
  vm::Ref<vm::SceneObject> oldHolder = Pools().objectParent;
  ASSERT_TRUE(engine.scenes().LoadSceneNow(VAULTMIRE_TEST_DATA "/scenes/pools/PoolNext.json"));
  EXPECT_FALSE(oldHolder);
  EXPECT_FALSE(out);

  // The template belongs to the fixture and not to the scene, so it is still usable after the
  // load.
  vm::SceneObject* fresh = Pools().Spawn(gib);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeInHierarchy());
  EXPECT_EQ(Pools().ParkedCount("Gib"), 4) << "the pool is made again, with its copies";
  vm::SceneObject* holder = engine.scene().Find("LifeGaurd");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->transform().childCount(), 4);
}

TEST_F(NamedPoolsTest, AnotherEngineLendsFromPoolsOfItsOwn) {
  Pools().Spawn(gib);
  {
    // The inner scope matters: when this engine is destroyed at its end, Current gives the
    // fixture's pools again, and the checks below find them unchanged.
    vm::Engine other;  // current while it lives
    EXPECT_FALSE(NamedPools::Current().HasPool("Gib"));
    vm::SceneObject* there = NamedPools::Current().Spawn(gib);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(&there->scene(), &other.scene());
    EXPECT_EQ(NamedPools::Current().ParkedCount("Gib"), 4);
  }
  EXPECT_EQ(Pools().ParkedCount("Gib"), 4);
  ASSERT_NE(Holder(), nullptr);
  EXPECT_EQ(Holder()->transform().childCount(), 4);
}

TEST_F(NamedPoolsTest, ObjectsInterfaceFillsSixPoolsOnItsFirstFrame) {
  auto& filler = *engine.scene().CreateObject("Pools").AddComponent<vaultmire::NamedPoolFiller>();
  filler.enemyGoreTemplate = Make("Enemy1");
  filler.friendGoreTemplate = Make("Jill");
  filler.parasiteTemplate = Make("Parasite");
  filler.bloodShot = Make("BloodShot");
  filler.bloodSplat = Make("BloodSplat");
  filler.bloodHead = Make("BloodHead");
  filler.groundHitTemplate = nullptr;  // an unset template is skipped
  EXPECT_FALSE(Pools().HasPool("Enemy1"));
  Frames(1);
  // Five parked, not four: filling ahead makes the copies without lending one.
  for (const char* name : {"Enemy1", "Jill", "Parasite", "BloodShot", "BloodHead"})
    EXPECT_EQ(Pools().ParkedCount(name), 5) << name;
  EXPECT_FALSE(Pools().HasPool("BloodSplat"));
}

}  // namespace
