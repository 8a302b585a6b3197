// Head-shot gore lent by the level's pool: nothing is made in play, the copies wait parked with their
// pieces frozen, a lent copy is thrown and bleeds as a made one does and comes back on the template's
// timing, and a pool short of copies takes back its oldest one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/damage/GoreThrow.h"
#include "game/damage/HeadSplatter.h"
#include "game/pools/GorePool.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/game/damage/EnemyBody.h"

namespace vaultmire::test {
namespace {

class PooledGore : public EnemyBodyTest {
 protected:
  PooledGore() : EnemyBodyTest({"templates/gore/HeadGore.json", "templates/gore/BloodHead.json"}) {}

  GorePool& heads() { return pool->gorePools[0]; }
  GorePool& necks() { return pool->gorePools[1]; }

  // An enemy that shows the pooled templates, killed by a shot in the head.
  vm::SceneObject& HeadShot(vm::Vector3 at) {
    vm::SceneObject& enemy = Spawn(at);
    Health(enemy).headGore = pool->goreTemplates[0];
    Health(enemy).bloodHead = pool->goreTemplates[1];
    Hit(enemy, "Torso/Head", 2);
    EXPECT_TRUE(Health(enemy).Dead && Health(enemy).headshot);
    return enemy;
  }

  static std::vector<vm::RigidBody*> Pieces(vm::SceneObject& copy) { return copy.GetComponentsInChildren<vm::RigidBody>(); }

  // Parked, frozen, at rest and every piece where the template puts it.
  static void ExpectParked(GorePool& gore, std::size_t i, const std::vector<vm::Vector3>& templatePoses) {
    vm::SceneObject& copy = *gore.copy(i);
    EXPECT_FALSE(gore.lent(i));
    EXPECT_TRUE(LevelPool::IsParked(copy.transform()));
    const std::vector<vm::RigidBody*> pieces = Pieces(copy);
    ASSERT_EQ(pieces.size(), templatePoses.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      EXPECT_TRUE(pieces[p]->isKinematic) << pieces[p]->object().name();
      EXPECT_TRUE(vm::test::VectorNear(pieces[p]->transform().localPosition(), templatePoses[p], 1e-4f));
      EXPECT_TRUE(vm::test::VectorNear(pieces[p]->velocity(), {0, 0, 0}));
    }
    if (auto* blood = copy.GetComponent<vm::ParticleSystem>()) {
      EXPECT_FALSE(blood->isAlive());
    }
  }
  // Lent: every piece free to fly and its throw on.
  static void ExpectOut(vm::SceneObject& copy) {
    for (vm::RigidBody* piece : Pieces(copy)) EXPECT_FALSE(piece->isKinematic) << piece->object().name();
    const auto splatters = copy.GetComponentsInChildren<HeadSplatter>();
    const auto throws = copy.GetComponentsInChildren<GoreThrow>();
    EXPECT_EQ(splatters.size() + throws.size(), Pieces(copy).size());
    for (HeadSplatter* s : splatters) EXPECT_TRUE(s->enabled());
    for (GoreThrow* t : throws) EXPECT_TRUE(t->enabled());
  }
  static std::vector<vm::Vector3> Places(vm::SceneObject& copy) {
    std::vector<vm::Vector3> places;
    for (vm::RigidBody* piece : Pieces(copy)) places.push_back(piece->transform().position());
    return places;
  }
  // The least way any piece went from where the death placed it.
  static float LeastFlight(vm::SceneObject& copy, const std::vector<vm::Vector3>& placed) {
    const std::vector<vm::Vector3> now = Places(copy);
    float least = 1e9f;
    for (std::size_t p = 0; p < now.size(); ++p) least = std::min(least, vm::Distance(now[p], placed[p]));
    return least;
  }
};

TEST_F(PooledGore, AHeadShotLendsParkedCopiesThatComeBackOnTimeAndASecondHeadShotReusesTheFirstOnesPieces) {
  ASSERT_EQ(heads().size(), static_cast<std::size_t>(LevelPool::kGoreCount));
  ASSERT_EQ(necks().size(), static_cast<std::size_t>(LevelPool::kGoreCount));
  std::vector<vm::Vector3> templatePoses;
  for (vm::RigidBody* piece : Pieces(*heads().copy(0))) templatePoses.push_back(piece->transform().localPosition());
  ASSERT_GE(templatePoses.size(), 3u);
  Frames(30);  // nothing of a parked copy is thrown or plays
  for (std::size_t i = 0; i < heads().size(); ++i) ExpectParked(heads(), i, templatePoses);
  const std::size_t objects = scene.objectCount();

  vm::SceneObject& first = HeadShot({0, 0, 5});
  const vm::Ref<vm::SceneObject> lentHead = heads().copy(0);
  ExpectOut(*lentHead);
  const std::vector<vm::Vector3> placed = Places(*lentHead);
  ASSERT_TRUE(heads().lent(0) && necks().lent(0));
  EXPECT_FALSE(heads().lent(1));
  EXPECT_TRUE(necks().copy(0)->transform().IsChildOf(first.transform())) << "the neck's blood follows the body";
  Seconds(0.2f);
  EXPECT_GT(LeastFlight(*lentHead, placed), 0.2f) << "every piece flies: one only falling goes 0.2 m";
  EXPECT_GT(lentHead->GetComponent<vm::ParticleSystem>()->particleCount(), 0);
  EXPECT_GT(necks().copy(0)->GetComponent<vm::ParticleSystem>()->particleCount(), 0);
  EXPECT_EQ(scene.objectCount(), objects) << "nothing made for the head shot";

  Seconds(2.85f);  // 3.05 s: the body is parked, the neck's blood came back before it
  EXPECT_TRUE(LevelPool::IsParked(first.transform()));
  EXPECT_FALSE(necks().copy(0)->transform().IsChildOf(first.transform()));
  EXPECT_FALSE(necks().lent(0));
  EXPECT_TRUE(heads().lent(0)) << "the head's pieces still lie in the level";
  Seconds(3);  // 6.05 s
  ExpectParked(heads(), 0, templatePoses);

  HeadShot({4, 0, 5});
  ASSERT_TRUE(heads().lent(0));
  EXPECT_EQ(heads().copy(0), lentHead.Get()) << "the first head shot's copy";
  ExpectOut(*lentHead);
  const std::vector<vm::Vector3> again = Places(*lentHead);
  Seconds(0.2f);
  EXPECT_GT(LeastFlight(*lentHead, again), 0.2f) << "thrown again";
  EXPECT_EQ(scene.objectCount(), objects);
}

TEST_F(PooledGore, AStarvedPoolTakesBackItsOldestCopyWhoseFirstLendThenLeavesItOut) {
  const int n = LevelPool::kGoreCount;
  for (int i = 0; i < n; ++i) {
    HeadShot({3.0f * static_cast<float>(i), 0, 8});
    Seconds(0.5f);
  }
  for (int i = 0; i < n; ++i) EXPECT_TRUE(heads().lent(static_cast<std::size_t>(i))) << i;
  // One shot past the pool's size: the copy lent first bursts where this head joined the body.
  vm::SceneObject& last = HeadShot({3.0f * static_cast<float>(n), 0, 8});
  EXPECT_TRUE(vm::test::VectorNear(heads().copy(0)->transform().position(), Part(last, "Torso").position(), 1e-3f));
  Seconds(6.8f - 0.5f * static_cast<float>(n));  // 6.8 s after the first lend, 6.3 s after the second
  EXPECT_TRUE(heads().lent(0)) << "the first lend's time is up, the copy's current one is not";
  EXPECT_FALSE(heads().lent(1));
  Seconds(3.0f);  // past the last lend's 6 s
  EXPECT_FALSE(heads().lent(0));
}

}  // namespace
}  // namespace vaultmire::test
