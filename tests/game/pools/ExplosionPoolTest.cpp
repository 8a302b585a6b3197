/*
 * Follows a pool of explosion copies through time by counting the "Explosion" objects in the scene
 * and asking the pool how many are showing. The pool belongs to the current scene and makes its
 * fixed set of copies on Reserve, or on the first Show if nothing was reserved. After that a blast
 * only moves a copy and shows it, and the copy hides again when its time is up. The waits in the
 * first test are chosen around that time, so changing one shifts what the later checks mean.
 */
#include "game/pools/ExplosionPool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire::test {
namespace {

class ExplosionPoolTest : public testing::Test, public GameFixture {
 protected:
  ExplosionPoolTest() {
    auto loaded = engine.templates().Load("templates/fx/Explosion.json");
    // ASSERT_ macros return from the function and cannot be used in a constructor, so a failed
    // load leaves effect null and each test checks it first.
    EXPECT_TRUE(loaded) << loaded.error();
    effect = loaded ? *loaded : nullptr;
  }
  int Copies() const {
    int n = 0;
    // Hidden copies count too. Objects already marked for destruction may still be in the list, so
    // they are skipped.
    for (const auto& o : engine.scene().objects())
      if (o->name() == "Explosion" && !o->destroyRequested()) ++n;
    return n;
  }
  const vm::ObjectTemplate* effect = nullptr;
};

// The copies are made once; blasts in play only move them, the oldest first when all are showing.
TEST_F(ExplosionPoolTest, BlastsReuseAFixedSetOfCopiesAndHideThemAfterTheirTime) {
  ASSERT_NE(effect, nullptr);
  ExplosionPool& pool = ExplosionPool::Current();
  pool.Reserve(*effect);
  pool.Reserve(*effect);
  EXPECT_EQ(Copies(), ExplosionPool::kCopiesPerEffect) << "reserved once";
  EXPECT_EQ(pool.Showing(*effect), 0);
  Frames(1);

  pool.Show(*effect, {1, 2, 3});
  Frames(1);
  vm::SceneObject* first = nullptr;
  for (const auto& o : engine.scene().objects())
    if (o->name() == "Explosion" && o->activeSelf()) first = o.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().position(), vm::Vector3(1, 2, 3));
  EXPECT_TRUE(first->GetComponent<vm::ParticleSystem>()->isAlive());

  Seconds(1.5f);
  // The first copy is still showing, so all but the last of these blasts take hidden copies. The
  // last, at 10 x kCopiesPerEffect, finds none free and takes the first copy back.
  for (int i = 1; i <= ExplosionPool::kCopiesPerEffect; ++i) pool.Show(*effect, {10.0f * i, 0, 0});
  EXPECT_EQ(Copies(), ExplosionPool::kCopiesPerEffect) << "none made in play";
  EXPECT_EQ(pool.Showing(*effect), ExplosionPool::kCopiesPerEffect);
  EXPECT_EQ(first->transform().position(), vm::Vector3(10.0f * ExplosionPool::kCopiesPerEffect, 0, 0))
      << "the copy shown longest ago went to the newest blast";

  // Now about 3.5 s after the first show but 2 s after the second. A hide left over from the first
  // show would have dropped the count by one.
  Seconds(2);  // past the first show's time, not the second's
  EXPECT_EQ(pool.Showing(*effect), ExplosionPool::kCopiesPerEffect)
      << "the first copy's earlier hide does not cut its second show short";
  Seconds(1.5f);
  EXPECT_EQ(pool.Showing(*effect), 0);
}

// A scene load takes the pool and its copies away; the next blast finds a new pool.
TEST_F(ExplosionPoolTest, ANewSceneGetsANewPool) {
  ASSERT_NE(effect, nullptr);
  // Nothing was reserved here, so this Show has to make the copies itself.
  ExplosionPool::Current().Show(*effect, {0, 0, 0});
  Frames(1);
  ASSERT_TRUE(engine.scenes().LoadSceneNow("demo"));
  Frames(1);
  EXPECT_EQ(Copies(), 0);
  // Current() is asked again rather than kept in a reference, because the earlier pool went with
  // its scene. The template is held by the engine, so effect can still be used.
  ExplosionPool::Current().Show(*effect, {0, 1, 0});
  EXPECT_EQ(Copies(), ExplosionPool::kCopiesPerEffect);
  EXPECT_EQ(ExplosionPool::Current().Showing(*effect), 1);
}

}  // namespace
}  // namespace vaultmire::test
