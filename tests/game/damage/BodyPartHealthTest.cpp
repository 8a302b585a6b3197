/*
 * Tests how hits on an enemy's body parts take health, kill, and are reported, and how the enemy
 * is then reset for its next spawn. The fixture from EnemyBody.h spawns enemies, lands hits on a
 * part named by its path, and collects kill reports in reports.kills. A death sets Dead, sends one
 * report with the killer code, and about three seconds later the reset brings the health back. The
 * tests step time to just before and just after such limits to pin them down.
 */
#include "game/damage/BodyPartHealth.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/damage/EnemyBody.h"

namespace vaultmire::test {
namespace {

using DamageTest = EnemyBodyTest;

// Health 3: a head hit costs 2, an arm 0.5, the torso 1; the hit that leaves 0 kills.
TEST_F(DamageTest, KillingHitsByPartAndTheKillerCodeTheyReport) {
  struct Case {
    const char* part;
    int hits;
    int killer;
    int code;
  };
  for (Case c : {Case{"Torso/Head", 2, EventRelay::kKillerPlayer, 11},
                 Case{"Torso/ArmL", 6, EventRelay::kKillerFemaleCompanion, 30},
                 Case{"Torso", 3, EventRelay::kKillerEnemyBullet, 990}}) {
    SCOPED_TRACE(c.part);
    // The reports are shared by all three cases, so each starts from an empty list.
    reports.kills.clear();
    vm::SceneObject& enemy = Spawn();
    BodyPartHealth& health = Health(enemy);
    // All hits but the last leave some health: 1 after one head hit, 0.5 after five arm hits, 1
    // after two torso hits.
    Hit(enemy, c.part, c.hits - 1, c.killer);
    EXPECT_FALSE(health.Dead);
    EXPECT_GT(health.health, 0);
    EXPECT_TRUE(reports.kills.empty());
    Hit(enemy, c.part, 1, c.killer);
    EXPECT_TRUE(health.Dead);
    // Death stores a fixed value, whatever the last hit left: two head hits alone would have taken
    // 3 down to -1.
    EXPECT_FLOAT_EQ(health.health, BodyPartHealth::kDeadHealth);
    EXPECT_EQ(health.headshot, c.code % 10 == 1);
    ASSERT_EQ(reports.kills.size(), 1u);
    EXPECT_EQ(reports.kills[0].enemy, &enemy.transform());
    EXPECT_EQ(reports.kills[0].code, c.code);
    Hit(enemy, c.part, 3, c.killer);  // the dead are not killed again
    EXPECT_EQ(reports.kills.size(), 1u);
  }
}

TEST_F(DamageTest, AnUntaggedPartsKillingHitPushesTheDefaultPartAndIsNoHeadShot) {
  vm::SceneObject& enemy = Spawn();
  // Three hits at 1 each use up the health of 3. The part has no tag, so the push goes to the
  // default part, the torso, and the pack itself hardly moves.
  Hit(enemy, "Torso/Pack", 3, EventRelay::kKillerPlayer, 2);
  ASSERT_EQ(reports.kills.size(), 1u);
  EXPECT_EQ(reports.kills[0].code, 10);
  EXPECT_FALSE(Health(enemy).headshot);
  EXPECT_TRUE(Part(enemy, "Torso/Head").GetComponent<vm::SphereCollider>()->enabled());
  // The push shows in the velocities once physics has stepped.
  Frames(3);
  const float torso = Part(enemy, "Torso").GetComponent<vm::RigidBody>()->velocity().x;
  const float pack = Part(enemy, "Torso/Pack").GetComponent<vm::RigidBody>()->velocity().x;
  EXPECT_GT(torso, 5) << "at least sniperForce x gunForce / mass, less drag";
  EXPECT_LT(std::fabs(pack), 0.5f);
}

// The level counts removals by the report; a death with nothing to push must still be counted.
TEST_F(DamageTest, ADeathWithNoPartToPushIsStillReportedAndReset) {
  vm::SceneObject& enemy = Spawn();
  BodyPartHealth& health = Health(enemy);
  health.defaultBodyPart = nullptr;
  // Costs 2 with no body part given, leaving 1 for the next hit to take. With the default part
  // cleared as well, the killing hit has nothing to push.
  health.DecreaseHealth(2, nullptr, 1, {0, 0, 1}, EventRelay::kKillerPlayer);
  Hit(enemy, "Torso/Pack");
  ASSERT_TRUE(health.Dead);
  ASSERT_EQ(reports.kills.size(), 1u);
  EXPECT_EQ(reports.kills[0].code, 10);
  Seconds(3.05f);
  EXPECT_FALSE(health.Dead);
  EXPECT_TRUE(LevelPool::IsParked(enemy.transform()));
}

TEST_F(DamageTest, NoHitReactionWithinItsTimeNorWhileFiring) {
  vm::SceneObject& enemy = Spawn();
  BodyPartHealth& health = Health(enemy);
  vm::Animator& animator = *enemy.GetComponent<vm::Animator>();
  // Enough health that no hit in this test kills, so only the reaction is in question.
  health.health = 100;
  Hit(enemy, "Torso");
  // Consuming clears the trigger, so each later check sees only what the latest hit set.
  EXPECT_TRUE(animator.ConsumeTrigger("hitEnemy"));
  EXPECT_TRUE(health.isTakingHit);
  Seconds(0.6f);
  Hit(enemy, "Torso");
  EXPECT_FALSE(animator.ConsumeTrigger("hitEnemy"));
  EXPECT_FLOAT_EQ(health.health, 98) << "a hit during a reaction still hurts";
  // 0.6 and 0.15 s put this 0.75 s after the first hit. The second hit did not extend the
  // reaction, which is over by now.
  Seconds(0.15f);
  EXPECT_FALSE(health.isTakingHit);
  Hit(enemy, "Torso");
  EXPECT_TRUE(animator.ConsumeTrigger("hitEnemy"));

  // Lets the last reaction run out, so that only isFiring can hold back the next one.
  Seconds(0.75f);
  enemy.GetComponent<EnemyBehaviour>()->isFiring = true;
  Hit(enemy, "Torso");
  EXPECT_FALSE(animator.ConsumeTrigger("hitEnemy"));
  EXPECT_FALSE(health.isTakingHit);
}

// The spawner scales health; the reset must go back to the template's, however early the scaling.
TEST_F(DamageTest, ResetRestoresTheUnscaledHealthAndTheNextSpawnScalesItAfresh) {
  for (bool beforeFirstFrame : {false, true}) {
    SCOPED_TRACE(beforeFirstFrame ? "scaled before its first frame" : "scaled after it");
    // An enemy created straight from the template has not had a first frame yet, while the one
    // from the pool has. Scaling must give the same result for both.
    vm::SceneObject* enemy = beforeFirstFrame ? vm::CreateFrom(*zombie, {4, 0, 0}, vm::Quaternion(1, 0, 0, 0))
                                              : pool->GiveZombie({4, 0, 0}, vm::Quaternion(1, 0, 0, 0), 0);
    ASSERT_NE(enemy, nullptr);
    Start(*enemy, 2);
    BodyPartHealth& health = Health(*enemy);
    EXPECT_FLOAT_EQ(health.health, 6);
    Frames(1);
    // The unscaled 3 has to survive although the health was already 6 when this frame ran.
    EXPECT_FLOAT_EQ(health.origHealth, 3);
    Hit(*enemy, "Torso", 6);
    ASSERT_TRUE(health.Dead);
    Seconds(3.05f);
    EXPECT_FALSE(health.Dead);
    // If the reset went back to the scaled 6, the next start with a factor of 2 would give 12.
    EXPECT_FLOAT_EQ(health.health, 3);
    Start(*enemy, 2);
    EXPECT_FLOAT_EQ(health.health, 6);
  }
}

// Taken in the frame the pool was filled and shot before its first frame came round.
TEST_F(DamageTest, AnEnemyKilledBeforeItsFirstFrameStopsItsBehaviourAndStaysDead) {
  vm::SceneObject* enemy = vm::CreateFrom(*zombie, {4, 0, 0}, vm::Quaternion(1, 0, 0, 0));
  ASSERT_NE(enemy, nullptr);
  Start(*enemy);
  Hit(*enemy, "Torso", 3);
  // The behaviour learns of the death within the hit, before any frame has run.
  EXPECT_TRUE(enemy->GetComponent<EnemyBehaviour>()->isDead);
  Frames(1);
  // The first frame comes after the death and must not bring the enemy back to life.
  EXPECT_TRUE(Health(*enemy).Dead);
  Hit(*enemy, "Torso", 3);
  EXPECT_EQ(reports.kills.size(), 1u);
}

TEST_F(DamageTest, HeadShotSwitchesTheHeadColliderOffUntilTheReset) {
  vm::SceneObject& enemy = Spawn();
  vm::Collider& head = *Part(enemy, "Torso/Head").GetComponent<vm::SphereCollider>();
  Hit(enemy, "Torso/Head", 2);
  EXPECT_FALSE(head.enabled());
  // 2.9 s is just short of the reset, and the further 0.15 s takes it past 3 s.
  Seconds(2.9f);
  EXPECT_FALSE(head.enabled());
  Seconds(0.15f);
  EXPECT_TRUE(head.enabled());
  EXPECT_FALSE(Health(enemy).headshot);
}

TEST_F(DamageTest, ADyingEnemyGivesBackItsOwnCoverPointOnly) {
  vm::SceneObject& mine = scene.CreateObject("hide A");
  vm::SceneObject& other = scene.CreateObject("hide B");
  // Both points are taken but the enemy holds only the first. Clearing the whole list would free a
  // point that someone else is using.
  claims->takenHides = {&mine.transform(), &other.transform()};
  vm::SceneObject& enemy = Spawn();
  enemy.GetComponent<EnemyBehaviour>()->curHideWP = &mine;
  Hit(enemy, "Torso", 3);
  ASSERT_EQ(claims->takenHides.size(), 1u);
  EXPECT_EQ(claims->takenHides[0].Get(), &other.transform());
}

TEST_F(DamageTest, TheAnimationsDeathCheckKillsOnlyAnEmptyBodyAndOnlyOnce) {
  vm::SceneObject& enemy = Spawn();
  BodyPartHealth& health = Health(enemy);
  // Leaves 2 health, so the first check must not kill. It also records the companion as the latest
  // killer, which the report uses later.
  Hit(enemy, "Torso", 1, EventRelay::kKillerMaleCompanion);
  health.SendMessage("IfShouldDie", vm::MethodArg::String("Head"));
  EXPECT_FALSE(health.Dead);
  // Emptied directly, without a hit, so the death can only come from the check. Of the two calls
  // that follow, just one may report, and the argument "Head" does not make it a head shot.
  health.health = 0;
  health.SendMessage("IfShouldDie", vm::MethodArg::String("Head"));
  health.SendMessage("IfShouldDie", vm::MethodArg::String("Head"));
  EXPECT_TRUE(health.Dead);
  ASSERT_EQ(reports.kills.size(), 1u);
  EXPECT_EQ(reports.kills[0].code, 20) << "the latest hit's killer, and no head shot";
}

// Two animation events starting both blends at once: the later one wins instead of the two fighting.
TEST_F(DamageTest, HitBlendsStepTheHitLayerAndTheLaterOneWins) {
  vm::SceneObject& enemy = Spawn();
  BodyPartHealth& health = Health(enemy);
  vm::Animator& animator = *enemy.GetComponent<vm::Animator>();
  // Sets up a reaction in progress, so it is visible when the lowering blend reaches its end and
  // clears both flags.
  health.isTakingHit = true;
  animator.SetBool("enemyHit", true);
  health.StartRoutine("BlendHitIn");
  health.StartRoutine("BlendHitOut");
  Frames(10);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0);
  EXPECT_FALSE(health.isTakingHit);
  EXPECT_FALSE(animator.GetBool("enemyHit"));

  health.StartRoutine("BlendHitIn");
  // The first step is taken as the routine starts, before any frame. At 0.2 a step, five steps
  // reach the full weight, so ten frames are enough.
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.2f);
  Frames(10);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);

  // The opposite order: now the raising blend starts last and stops the lowering one. isTakingHit
  // stays set because only the end of the lowering clears it.
  health.isTakingHit = true;
  health.StartRoutine("BlendHitOut");
  health.StartRoutine("BlendHitIn");
  Frames(10);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);
  EXPECT_TRUE(health.isTakingHit) << "the lowering was cut off before its end";
}

TEST_F(DamageTest, ADroppedGunFallsFreeAndIsGoneAfterThreeSeconds) {
  vm::SceneObject& enemy = Spawn();
  EnemyBehaviour& ai = *enemy.GetComponent<EnemyBehaviour>();
  ai.gunModel = GunType::pistol;
  // Held as a Ref because the gun is destroyed during the test.
  vm::Ref<vm::SceneObject> gun = &Part(enemy, "Torso/ArmL/Gun").object();
  Health(enemy).SendMessage("DropGun");
  EXPECT_EQ(ai.gunModel, GunType::none);
  ASSERT_TRUE(gun);
  // Without a parent the gun no longer moves with the enemy's arm, and its rigid body lets it
  // fall.
  EXPECT_EQ(gun->transform().parent(), nullptr);
  ASSERT_NE(gun->GetComponent<vm::RigidBody>(), nullptr);
  EXPECT_FLOAT_EQ(gun->GetComponent<vm::RigidBody>()->mass, 4);
  Seconds(2.9f);
  EXPECT_TRUE(gun);
  Seconds(0.2f);
  EXPECT_FALSE(gun);
}

}  // namespace
}  // namespace vaultmire::test
