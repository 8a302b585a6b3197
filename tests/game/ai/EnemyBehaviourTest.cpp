/*
 * Runs one enemy at a time through choosing a target, reacting to shots, striking, wandering,
 * walking a path, game end and death. Every test fills the target list before Start, because the
 * target is already expected to be chosen when Start returns. Frames and Seconds then advance the
 * clock, while some tests call a method or set fields directly to reach one decision. Shots arrive
 * through the shared EventRelay, to which Start subscribes the enemy and from which death or
 * deactivation removes it. Results are read from the enemy's fields, its current state and the
 * player's health.
 */
#include "game/ai/EnemyBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "game/core/EventRelay.h"
#include "tests/game/ai/EnemyTest.h"

namespace vaultmire {
namespace {

using test::EnemyTest;
using vm::Vector3;

TEST_F(EnemyTest, ScanPrefersAFriendToANearerPlayerAndTheEarlierOfTwoEqualFriends) {
  vm::SceneObject& first = Friend({10, 1, 0});
  vm::SceneObject& second = Friend({-10, 1, 0});
  player->transform().SetPosition({0, 1, 2});
  // The player is listed first and is nearest, at 4 squared against 100 for each friend, so
  // neither list order nor distance can explain a friend being chosen. Between the equal friends,
  // list order decides.
  targets->targets = {player, &first, &second};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai);
  EXPECT_EQ(ai._target.Get(), &first);
  EXPECT_TRUE(ai.targetLocked);
  EXPECT_FLOAT_EQ(ai.targetDist, 100);
  EXPECT_TRUE(ai.IsCallPending("CheckPlayer"));
}

TEST_F(EnemyTest, PlayerAloneIsTheTargetAndThePlayerCheckIsNeverScheduled) {
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai);
  EXPECT_EQ(ai._target.Get(), player);
  EXPECT_FALSE(ai.IsCallPending("CheckPlayer"));
}

// The friend is 100 (squared, from the eyes) away; the player takes over beyond twice its distance.
TEST_F(EnemyTest, PlayerCheckSwitchesOnlyWhenTheFriendIsFartherThanTwiceThePlayer) {
  struct Case {
    float playerZ;
    bool switches;
  };
  // The numbers fit a player distance taken from the enemy's origin, not its eyes: 7.0 squared is
  // 49, doubled 98, under the friend's 100, so it switches; 7.1 gives 50.41, doubled 100.82, so it
  // stays. From the eyes, one unit up, the first case would be exactly 100 and no longer switch.
  for (Case c : {Case{7.0f, true}, Case{7.1f, false}}) {
    SCOPED_TRACE(c.playerZ);
    vm::SceneObject& buddy = Friend({0, 1, -10});
    player->transform().SetPosition({0, 0, c.playerZ});
    targets->targets = {&buddy, player};
    EnemyBehaviour& ai = Enemy({0, 0, 0});
    Start(ai);
    // Called directly, so the result doesn't depend on when the scheduled check would come round.
    ai.CheckPlayer();
    EXPECT_EQ(ai._target.Get() == player, c.switches);
    if (c.switches) {
      EXPECT_EQ(ai.moveTarget.Get(), &player->transform());
    }
    scene.Destroy(ai.object());
    scene.Destroy(buddy);
    Frames(1);
  }
}

TEST_F(EnemyTest, ShotExactlyAtTheRetaliationRadiusIsIgnoredAndOneInsideStartsAFight) {
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai, 1, 5);  // radius² 25
  // A marker value: a fight overwrites it with 50000, so an unchanged 800 shows that no fight
  // began. An unchanged maxIdleTime likewise rules out a panic, which sets it to 0.
  ai.rangeOfSight = 800;
  // The comparison is strict: 5 squared equals the 25 and is ignored, while 4.9 gives 24.01 and
  // counts.
  EventRelay::RelayShotHit({5, 0, 0});
  EXPECT_FLOAT_EQ(ai.rangeOfSight, 800);
  EXPECT_FLOAT_EQ(ai.maxIdleTime, 5);
  EventRelay::RelayShotHit({4.9f, 0, 0});
  EXPECT_FLOAT_EQ(ai.rangeOfSight, 50000);
  EventRelay::RelayShotHit({0, 0, 0});  // a fighter ignores later shots
  EXPECT_FLOAT_EQ(ai.rangeOfSight, 50000);
}

// The escape reaction is the escape, called by name 0.3 s later, and neither a fight nor a panic.
TEST_F(EnemyTest, AnEscapeReactionCallsTheEscape0_3SecondsLaterAndNothingElse) {
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai, 1, 5);
  ai.SetEscapeProbability(1);  // every shot close by
  ai.rangeOfSight = 800;
  vm::LogCapture log;
  EventRelay::RelayShotHit({1, 0, 0});
  // The two waits bracket the 0.3 s delay: nothing may be logged by 0.25 s, and the call must have
  // come by 0.35 s.
  Seconds(0.25f);
  EXPECT_FALSE(log.Contains("Trying to escape"));
  Seconds(0.1f);
  EXPECT_TRUE(log.Contains("Trying to escape"));
  EXPECT_TRUE(log.Contains("Could not set escaping.")) << "the scene has no escape points";
  EXPECT_FLOAT_EQ(ai.rangeOfSight, 800) << "neither a fight nor a panic";
  EXPECT_FLOAT_EQ(ai.maxIdleTime, 5);
}

TEST_F(EnemyTest, PanicReactionSendsItOverTheNodesAtPanicSpeed) {
  Point("node", {5, 1, 5});
  // A decoy: wander points must not get into the panic route, which is built from the nodes alone.
  Point("friend target", {-5, 1, 5});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai, 1, 5);
  ai.SetFightProbability(1000000);  // practically always panic
  EventRelay::RelayShotHit({1, 0, 0});
  EXPECT_TRUE(ai.panicSpeed);
  EXPECT_FLOAT_EQ(ai.maxIdleTime, 0);
  ASSERT_EQ(ai.waypoints.size(), 1u);
  EXPECT_EQ(ai.waypoints[0]->name(), "node");
}

// Player 1.2 m ahead of the eyes: 1.44 squared, inside the attack range of 2.
TEST_F(EnemyTest, StrikesComeHalfASecondAfterTheAttackStartsThenEvery1_3Seconds) {
  player->transform().SetPosition({0, 1, 1.2f});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai);
  float attackFrom = -1;
  std::vector<float> strikes;
  float lastHealth = health->health;
  // Five seconds leave room for the strikes due 0.5, 1.8 and 3.1 s after the attack starts.
  for (int frame = 0; frame < 60 * 5; ++frame) {
    Frames(1);
    if (attackFrom < 0 && ai.InState<&EnemyBehaviour::Attack>()) attackFrom = vm::Time::time();
    if (health->health != lastHealth) {
      strikes.push_back(vm::Time::time());
      lastHealth = health->health;
    }
  }
  ASSERT_GE(attackFrom, 0);
  ASSERT_GE(strikes.size(), 3u);
  // Both times are sampled once a frame, so the gap may be off by a frame; one and a half frames
  // is 0.025 s.
  EXPECT_NEAR(strikes[0] - attackFrom, 0.5f, 1.5f / 60);
  EXPECT_NEAR(strikes[1] - strikes[0], 1.3f, 1.5f / 60);
  EXPECT_NEAR(strikes[2] - strikes[1], 1.3f, 1.5f / 60);
  EXPECT_FLOAT_EQ(health->health, 100 - 10 * static_cast<float>(strikes.size()));
}

TEST_F(EnemyTest, AttackIsLeftOnlyBeyondTheRangePlus2_5) {
  player->transform().SetPosition({0, 1, 1.2f});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai);
  Seconds(1);
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::Attack>());
  // The player stands at eye height, so the squared distance is simply z squared. The limit is 2 +
  // 2.5 = 4.5: at 4.4 the attack goes on, at 4.6 it gives way to a charge.
  player->transform().SetPosition({0, 1, std::sqrt(4.4f)});
  Seconds(0.5f);
  EXPECT_TRUE(ai.InState<&EnemyBehaviour::Attack>());
  player->transform().SetPosition({0, 1, std::sqrt(4.6f)});
  Seconds(0.5f);
  EXPECT_TRUE(ai.InState<&EnemyBehaviour::Charge>());
  EXPECT_FALSE(ai.attacking);
  EXPECT_FALSE(ai._animator->GetBool("hitHand"));
}

// Struck with the state machine held still, the player at a plain distance of 3 and just inside.
TEST_F(EnemyTest, NoStrikeLandsAtAPlainDistanceOfExactlyThreeButTheNextStrikeTimeAdvances) {
  struct Case {
    float z;
    float healthAfter;
  };
  for (Case c : {Case{3.0f, 100}, Case{2.99f, 90}}) {
    SCOPED_TRACE(c.z);
    targets->targets = {player};
    EnemyBehaviour& ai = Enemy({0, 0, 0});
    Start(ai);
    // With no state to run and no speed, nothing can end the attack or change the distance before
    // the strike is judged.
    ai.delFunc = {};
    ai.idleOn = false;
    ai.speed = 0;
    player->transform().SetPosition({0, 0, c.z});
    ai._target = player;
    ai.attacking = true;
    // A strike time already past makes the strike due on the very next frame.
    ai.attackTime = vm::Time::time() - 1;
    health->health = 100;
    Frames(1);
    EXPECT_FLOAT_EQ(health->health, c.healthAfter);
    // Holds in both cases: a miss uses up the strike just as a hit does, so the enemy waits a full
    // attackRate before trying again.
    EXPECT_FLOAT_EQ(ai.attackTime, vm::Time::time() + ai.attackRate);
    scene.Destroy(ai.object());
    Frames(1);
  }
}

TEST_F(EnemyTest, PanicBlendTakesTwentyStepsAndStopsAtSix) {
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai, 5.5f);
  ai.SetPanicSpeed(true);
  std::vector<float> seen;
  for (int frame = 0; frame < 60; ++frame) {
    // Only changes are recorded, so the frames after the blend settles add nothing and the list
    // length is the number of steps.
    if (seen.empty() || seen.back() != ai.speed) seen.push_back(ai.speed);
    Frames(1);
  }
  // The first step runs as the blend starts; seen[0] is already it.
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_FLOAT_EQ(seen.back(), 6);
  EXPECT_FLOAT_EQ(ai._animator->GetFloat("speed"), 6);
  EXPECT_FLOAT_EQ(ai.maxRotSpeed, 300);
}

// A fresh enemy leaves Idle for a wander point on its first tick; after a death it idles first.
TEST_F(EnemyTest, FreshEnemyWandersAtOnceButAReusedOneIdlesFirst) {
  Point("friend target", {0, 1, 20});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  ai.rangeOfSight = 1;  // never sees the player, 40 m away
  Start(ai, 1, 5);
  // Set on both sides of Start, so the short sight holds even if Start assigns a range of its own.
  ai.rangeOfSight = 1;
  Seconds(0.25f);
  EXPECT_TRUE(ai.InState<&EnemyBehaviour::GoingtoWP>());
  EXPECT_EQ(ai.moveTarget->object().name(), "friend target");
  EXPECT_FALSE(ai.idleOn);

  // Death followed by Start on the same body stands for reuse; the wander point is still there, so
  // only the earlier life can account for the idling.
  ai.OnDestroy2();
  Start(ai, 1, 5);
  ai.rangeOfSight = 1;
  Seconds(0.25f);
  EXPECT_TRUE(ai.InState<&EnemyBehaviour::Idle>());
  EXPECT_GE(ai.idleTime, vm::Time::time() - 0.25f);
}

TEST_F(EnemyTest, SingleWanderPointIsDrawnAgainAndAgain) {
  Point("friend target", {0, 1, 3});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0}, true);
  // With no idle time the enemy sets off again at once, and with one point the draw must accept
  // index 0 even though it was also the last one.
  Start(ai, 2, 0);
  ai.rangeOfSight = 1;
  for (int trip = 0; trip < 2; ++trip) {
    Seconds(3);
    EXPECT_EQ(ai.lastWPint, 0);
  }
  // The enemy's origin is at its feet, so it is raised by 1 to the point's height, leaving mainly
  // the ground distance to compare.
  EXPECT_NEAR(vm::Distance(ai.transform().position() + Vector3(0, 1, 0), {0, 1, 3}), 0, 1.5f);
}

// With a wall between, the enemy walks the node path round it rather than at the wall.
TEST_F(EnemyTest, HunterWalksAroundAWallAlongThePathAndStrikes) {
  // The wall covers x from -5 to 5 and z from 5.5 to 6.5, directly between enemy and player. The
  // nodes at x = -7 lead past its left end, so an x below -5 proves the detour.
  Box({0, 2, 6}, {10, 4, 1});
  // Nodes stand low: arrival is measured from the enemy's feet.
  Point("node", {-7, 0.4f, 2});
  Point("node", {-7, 0.4f, 10});
  player->transform().SetPosition({0, 1, 12});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0}, true);
  Start(ai, 3);
  ai.SetFollowPlayer(1);
  ASSERT_TRUE(ai.followingPlayer);
  Seconds(0.3f);
  EXPECT_TRUE(ai.InState<&EnemyBehaviour::Walk>());
  float leftmost = 0;
  // Stops at the first hit, or after 12 s if none lands.
  for (int frame = 0; frame < 60 * 12 && health->health == 100; ++frame) {
    Frames(1);
    leftmost = std::min(leftmost, ai.transform().position().x);
  }
  EXPECT_LT(leftmost, -5);  // went round the end of the wall
  EXPECT_LT(health->health, 100);
}

// It runs up to the player first, so its panic blend is over before it stands to strike.
TEST_F(EnemyTest, GameEndStopsTheStateMachineAndAnAttackerStandsStrikingNothing) {
  player->transform().SetPosition({0, 1, 6});
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0}, true);
  Start(ai);
  for (int frame = 0; frame < 60 * 5 && !ai.InState<&EnemyBehaviour::Attack>(); ++frame) Frames(1);
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::Attack>());
  Seconds(0.5f);
  ai.NullTargetGameEnd();
  const float before = health->health;
  const Vector3 at = ai.transform().position();
  // Four seconds is about three strike intervals of 1.3 s, so an attack still running would show
  // in the health.
  Seconds(4);
  EXPECT_FLOAT_EQ(health->health, before);
  EXPECT_NEAR(vm::Distance(ai.transform().position(), at), 0, 0.01f);
  EXPECT_FALSE(ai.delFunc);
  EXPECT_FALSE(ai.IsCallPending());
  EXPECT_FLOAT_EQ(ai.speed, 0);
}

TEST_F(EnemyTest, DeathStopsEverythingAndTheNextStartRunsAgain) {
  targets->targets = {player};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai);
  ai.OnDestroy2();
  EXPECT_TRUE(ai.isDead);
  EXPECT_FALSE(ai.IsCallPending());
  // Bind builds a new handler here, so the lookup relies on handlers with the same method and
  // object comparing equal.
  EXPECT_FALSE(EventRelay::Current().ShotHit.IsSubscribed(EventRelay::ShotHitSomething::Bind<&EnemyBehaviour::TakingDamage>(ai)));
  Start(ai);
  Start(ai);  // a second start adds no second subscription
  EXPECT_EQ(EventRelay::Current().ShotHit.handlerCount(), 1u);
  EXPECT_TRUE(ai.IsCallPending("Update2"));
  // Deactivating alone must also unsubscribe, without a death first; otherwise the relay would go
  // on calling an inactive enemy.
  ai.object().SetActive(false);
  EXPECT_EQ(EventRelay::Current().ShotHit.handlerCount(), 0u);
}

}  // namespace
}  // namespace vaultmire
