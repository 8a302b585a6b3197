#include "game/allies/ArmedCompanion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/allies/FriendHealth.h"
#include "game/core/GameLayers.h"
#include "game/damage/BodyPartHealth.h"
#include "game/pools/LevelPool.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire {
namespace {

using Kind = EventRelay::CurrentEvent;

// The shipped male companion (an AK) standing at the origin of a flat range, the player 30 m
// behind it, a backstop wall 40 m ahead, and the level's pool.
class CompanionRange : public test::LevelScene {
 public:
  CompanionRange() : LevelScene(std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "companion_range.json") {
    vm::Random::Seed(5);
  }

  // Settings go in before the first frame, as a level's scene sets them.
  ArmedCompanion& Companion() { return *Find("CompanionMale/Armed")->GetComponent<ArmedCompanion>(); }
  vm::Transform& PlayerAt(vm::Vector3 at) {
    vm::Transform& p = Find("Player")->transform();
    p.SetPosition(at);
    return p;
  }
  // An enemy the level knows of: a body part on the enemies' limb layer when `solid`, else only a
  // place (shots at it fly on).
  vm::SceneObject& Enemy(vm::Vector3 at, bool solid = true) {
    vm::SceneObject& root = engine.scene().CreateObject("Enemy");
    root.transform().SetPosition(at);
    if (solid) {
      vm::SceneObject& part = engine.scene().CreateObject("Torso", &root.transform());
      part.SetLayer(GameLayers::kEnemyBodyPart);
      part.transform().SetLocalPosition({0, 1, 0});
      part.AddComponent<vm::BoxCollider>()->size = {1, 2, 1};
    }
    script().enemiesList.emplace_back(&root);
    return root;
  }
  vm::SceneObject& Waypoint(vm::Vector3 at) {
    vm::SceneObject& w = engine.scene().CreateObject("Waypoint");
    w.transform().SetPosition(at);
    return w;
  }
  static bool Busy(const LevelPool::Pool& pool) {
    for (char f : pool.free)
      if (!f) return true;
    return false;
  }
};

TEST(ArmedCompanion, TheLegsRunAboveOnePointSevenMetresASecondAndWalkBelow) {
  const struct {
    float speed;
    bool runs;
  } cases[] = {{3, true}, {0.5f, false}, {1.7f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    CompanionRange range;
    ArmedCompanion& buddy = range.Companion();
    buddy.speed = c.speed;
    buddy.followPlayer = true;
    range.Frames(1);
    ASSERT_TRUE(buddy.walk);
    EXPECT_EQ(buddy.anim->GetBool("run"), c.runs);
    EXPECT_EQ(buddy.anim->GetBool("walk"), !c.runs);
  }
}

// A shotgun has no preset: the template's values stand.
TEST(ArmedCompanion, TheGunsPresetsAreTakenOnTheFirstFrame) {
  const struct {
    GunType gun;
    float force, interval, spreadX, spreadY;
  } cases[] = {{GunType::sniperRifle, 1.2f, 3, 0.4f, 0.6f},
               {GunType::pistol, 0.5f, 0.7f, 0.5f, 1},
               {GunType::assaultRifle, 0.7f, 0.2f, 0.6f, 1},
               {GunType::shotgun, 9, 9, 9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gun));
    CompanionRange range;
    ArmedCompanion& buddy = range.Companion();
    buddy.gun = c.gun;
    buddy.gunFMult = buddy.fireRate = buddy.maxAccX = buddy.maxAccY = 9;
    buddy.minAccX = buddy.minAccY = -9;
    range.Frames(1);
    EXPECT_FLOAT_EQ(buddy.gunFMult, c.force);
    EXPECT_FLOAT_EQ(buddy.fireRate, c.interval);
    EXPECT_FLOAT_EQ(buddy.minAccX, -c.spreadX);
    EXPECT_FLOAT_EQ(buddy.maxAccX, c.spreadX);
    EXPECT_FLOAT_EQ(buddy.minAccY, -c.spreadY);
    EXPECT_FLOAT_EQ(buddy.maxAccY, c.spreadY);
  }
}

TEST(ArmedCompanion, TheKillerIdFollowsTheSex) {
  for (const auto& [sex, killer] : {std::pair{ArmedCompanion::Sex::guy, 2}, std::pair{ArmedCompanion::Sex::girl, 3}}) {
    CompanionRange range;
    ArmedCompanion& buddy = range.Companion();
    buddy.sex = sex;
    buddy.killer = 0;
    range.Frames(1);
    EXPECT_EQ(buddy.killer, killer);
  }
}

// A level script may change the speed while the companion walks: stopping clears whichever bool is
// on, so it never stands in a walk.
TEST(ArmedCompanion, StoppingAfterASpeedChangeLeavesNeitherLegBoolOn) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  buddy.followPlayer = true;
  buddy.speed = 0.01f;
  range.PlayerAt({6, 1, 0});
  range.Frames(1);
  ASSERT_TRUE(buddy.anim->GetBool("walk"));
  buddy.speed = 3;
  range.PlayerAt({1, 1, 0});
  range.Frames(1);
  ASSERT_TRUE(buddy.InState<&ArmedCompanion::Idle>());
  EXPECT_FALSE(buddy.anim->GetBool("walk"));
  EXPECT_FALSE(buddy.anim->GetBool("run"));
}

// Squared 25 to set off, 9 to stop: the player is put at these distances along x.
TEST(ArmedCompanion, AFollowerSetsOffBeyondFiveMetresAndStopsWithinThree) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  buddy.followPlayer = true;
  buddy.speed = 0.01f;  // it barely moves while the test walks the player about
  range.PlayerAt({2, 1, 0});
  range.Frames(2);
  ASSERT_TRUE(buddy.InState<&ArmedCompanion::Idle>());
  const struct {
    float x;
    bool tracking;
  } steps[] = {{4.9f, false}, {5.1f, true}, {3.1f, true}, {2.9f, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.x);
    range.PlayerAt({s.x, 1, 0});
    range.Frames(1);
    EXPECT_EQ(buddy.InState<&ArmedCompanion::TrackPlayer>(), s.tracking);
    EXPECT_EQ(buddy.walk, s.tracking);
  }
}

TEST(ArmedCompanion, AFollowerMoreThanTenMetresFromThePlayerDoesNotFight) {
  const struct {
    float playerX;
    bool fights;
  } cases[] = {{10.1f, false}, {9.9f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playerX);
    CompanionRange range;
    ArmedCompanion& buddy = range.Companion();
    buddy.followPlayer = true;
    buddy.speed = 0.01f;
    range.PlayerAt({c.playerX, 1, 0});
    range.Enemy({0, 0, 10});
    range.Frames(1);
    buddy.CheckTargets();
    EXPECT_EQ(buddy.shooting, c.fights);
  }
}

// The companion's eyes sit above its feet at the origin; distances are measured from the armed part.
TEST(ArmedCompanion, TheNearestEnemyStrictlyInRangeIsEngagedAndTiesGoToTheEarlierInTheList) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  range.Frames(1);
  const vm::Vector3 own = buddy.transform().position();
  buddy.rangeSq = 25;
  vm::SceneObject& atRange = range.Enemy(own + vm::Vector3(0, 0, 5));
  buddy.CheckTargets();
  EXPECT_FALSE(buddy.shooting) << "exactly at rangeSq is out of range";

  vm::SceneObject& first = range.Enemy(own + vm::Vector3(3, 0, 0));
  range.Enemy(own + vm::Vector3(-3, 0, 0));
  range.Enemy(own + vm::Vector3(0, 0, 4));
  buddy.CheckTargets();
  ASSERT_TRUE(buddy.shooting);
  EXPECT_EQ(buddy.enemy.Get(), &first.transform());
  EXPECT_FLOAT_EQ(buddy.distance, 9);
  EXPECT_TRUE(buddy.anim->GetBool("pistolShoot"));
  (void)atRange;
}

TEST(ArmedCompanion, AnEnemyBehindAWallIsNotEngaged) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  range.Frames(1);
  vm::SceneObject& wall = range.engine.scene().CreateObject("Wall");
  wall.SetLayer(GameLayers::kScenery);
  wall.transform().SetPosition({0, 1, 5});
  wall.AddComponent<vm::BoxCollider>()->size = {4, 4, 0.5f};
  range.Frames(1);
  range.Enemy({0, 0, 10});
  buddy.CheckTargets();
  EXPECT_FALSE(buddy.shooting);
}

// Shots every 0.2 s from 0.9 s after engaging; the enemy dies (relay) just after the first sight
// check at 1 s, and the next shot step engages the second enemy without waiting for the next check.
TEST(ArmedCompanion, ADeadTargetIsDroppedThroughTheRelayAndTheNextOneEngagedAtTheNextShotStep) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  range.Frames(1);
  vm::SceneObject& a = range.Enemy({0, 0, 10});
  vm::SceneObject& b = range.Enemy({2, 0, 12});
  buddy.CheckTargets();
  ASSERT_EQ(buddy.enemy.Get(), &a.transform());
  range.Seconds(1.05f);
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, &a.transform(), 20);
  EXPECT_FALSE(buddy.enemy);
  EXPECT_TRUE(buddy.shooting) << "the engagement ends at the shot step";
  range.Seconds(0.25f);
  EXPECT_EQ(buddy.enemy.Get(), &b.transform());
  EXPECT_TRUE(buddy.shooting);
}

// The sniper shoots at a place with no body (its shots fly on to the backstop): a bullet and an
// impact each shot. The AK shoots the same way: a tracer and no impact.
TEST(ArmedCompanion, SniperShotsLeaveABulletAndAnImpactOtherGunsATracer) {
  const struct {
    GunType gun;
    bool bullet, impact, tracer;
  } cases[] = {{GunType::sniperRifle, true, true, false}, {GunType::assaultRifle, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gun));
    CompanionRange range;
    ArmedCompanion& buddy = range.Companion();
    buddy.gun = c.gun;
    if (c.gun == GunType::sniperRifle)
      buddy.sniperBulletTemplate = range.engine.templates().Load("templates/fx/SniperBullet.json").value();
    range.Frames(1);
    range.Enemy({0, 0, 20}, false);
    buddy.CheckTargets();
    vm::test::TraceLines trace;
    auto* pool = LevelPool::Instance();
    bool bullet = false, impact = false, tracer = false;
    for (int frame = 0; frame < 60 * 3; ++frame) {
      range.Frames(1);
      bullet = bullet || range.engine.scene().Find("SniperBullet");
      impact = impact || CompanionRange::Busy(pool->groundShots);
      tracer = tracer || CompanionRange::Busy(pool->bulletLinesFriend);
    }
    ASSERT_FALSE(trace.Events("companionShot").empty());
    EXPECT_EQ(trace.Events("companionShot")[0]["hit"], false);
    EXPECT_EQ(bullet, c.bullet);
    EXPECT_EQ(impact, c.impact);
    EXPECT_EQ(tracer, c.tracer);
  }
}

TEST(ArmedCompanion, ShotsAtABodyPartAreCreditedToTheCompanion) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  range.Frames(1);
  range.Enemy({0, 0, 8});
  buddy.CheckTargets();
  vm::test::TraceLines trace;
  range.Seconds(1.5f);
  auto shots = trace.Events("companionShot");
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots[0]["hit"], true);
  EXPECT_EQ(shots[0]["companion"], "CompanionMale");
  EXPECT_EQ(buddy.killer, EventRelay::kKillerMaleCompanion);
}

// An enemy crawling a few metres ahead: its torso lies low, and the shots go there, not to chest
// height above its feet.
TEST(ArmedCompanion, ShotsGoToTheTorsoOfAnEnemyLyingLow) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  range.Frames(1);
  vm::SceneObject& crawler = range.Enemy({0, 0, 3}, false);
  vm::SceneObject& torso = range.engine.scene().CreateObject("Torso", &crawler.transform());
  torso.SetLayer(GameLayers::kEnemyBodyPart);
  torso.transform().SetLocalPosition({0, 0.25f, 0});
  torso.AddComponent<vm::BoxCollider>()->size = {0.6f, 0.4f, 1.2f};
  crawler.AddComponent<BodyPartHealth>()->defaultBodyPart = &torso.transform();
  range.Frames(1);
  buddy.CheckTargets();
  ASSERT_TRUE(buddy.shooting);
  vm::test::TraceLines trace;
  range.Seconds(1.5f);
  const auto shots = trace.Events("companionShot");
  ASSERT_FALSE(shots.empty());
  for (const auto& shot : shots) EXPECT_EQ(shot["met"], "Torso");
}

// A square route of 3 m sides, walked at 3 m/s.
TEST(ArmedCompanion, APatrolWrapsToTheFirstWaypointWithCurrentWPZeroAndEachWaypointIsReportedOnce) {
  const struct {
    bool patrol;
    std::vector<int> seen;
  } cases[] = {{true, {1, 2, 3, 0, 1, 2, 3, 0}}, {false, {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.patrol);
    CompanionRange range;
    ArmedCompanion& buddy = range.Companion();
    buddy.speed = 3;
    buddy.maxRotSpeed = 2000;
    buddy.patrolOn = c.patrol;
    for (vm::Vector3 at : {vm::Vector3(0, 1, 3), vm::Vector3(3, 1, 3), vm::Vector3(3, 1, 0), vm::Vector3(0, 1, 0.5f)})
      buddy.waypoints.emplace_back(&range.Waypoint(at));
    range.Seconds(c.patrol ? 9.5f : 12);
    std::vector<int> seen = range.script().waypointsSeen;
    if (seen.size() > c.seen.size()) seen.resize(c.seen.size());
    EXPECT_EQ(seen, c.seen);
    if (!c.patrol) {
      EXPECT_EQ(range.script().waypointsSeen.size(), 4u) << "no report after the end";
      EXPECT_TRUE(buddy.InState<&ArmedCompanion::Idle>());
      EXPECT_FALSE(buddy.walk);
    }
  }
}

// At a run its turn (100 degrees a second at 3 m/s) is wider than the arrival circle: a waypoint
// just abreast, as one is after a fight left it facing away close by, is met only by turning on the
// spot first, never by walking round it.
TEST(ArmedCompanion, AtARunAWaypointAbreastIsReachedByTurningOnTheSpot) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  buddy.speed = 3;
  buddy.waypoints = {&range.Waypoint({1.6f, 1, 0})};
  range.Seconds(4);
  EXPECT_EQ(range.script().waypointsSeen, std::vector<int>{1});
}

// (999, 999) holds it at the next waypoint; InterruptWait sends it on.
TEST(ArmedCompanion, APauseOfNineHundredNinetyNineSecondsHoldsUntilInterruptWait) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  buddy.speed = 3;
  buddy.maxRotSpeed = 2000;
  buddy.waypoints = {&range.Waypoint({0, 1, 3}), &range.Waypoint({0, 1, 8})};
  buddy.SetWaitTime(999, 999);
  range.Seconds(3);
  ASSERT_EQ(range.script().waypointsSeen, std::vector<int>{1});
  EXPECT_FALSE(buddy.walk);
  range.Seconds(3);
  EXPECT_EQ(range.script().waypointsSeen.size(), 1u);
  buddy.InterruptWait();
  EXPECT_TRUE(buddy.walk);
  range.Seconds(3);
  EXPECT_EQ(range.script().waypointsSeen, (std::vector<int>{1, 2}));
  buddy.InterruptWait();  // the route is walked: nothing more to release
  EXPECT_FALSE(buddy.walk);
}

// The friend's death, in order: the armed part leaves the root, its gun stops and is disabled, and
// the part goes 3 s later.
TEST(ArmedCompanion, AFriendsDeathDisablesItsGunAndTheArmedPartGoesThreeSecondsLater) {
  CompanionRange range;
  ArmedCompanion& buddy = range.Companion();
  range.Frames(1);
  range.Enemy({0, 0, 10});
  buddy.CheckTargets();
  range.Seconds(1);
  vm::Ref<vm::SceneObject> armed = &buddy.object();
  vm::Ref<ArmedCompanion> gun = &buddy;
  range.Find("CompanionMale")->GetComponent<FriendHealth>()->Damage(100);
  ASSERT_TRUE(armed);
  EXPECT_EQ(armed->transform().parent(), nullptr);
  EXPECT_FALSE(gun->enabled());
  vm::test::TraceLines trace;
  range.Seconds(2.9f);
  EXPECT_TRUE(armed);
  EXPECT_TRUE(trace.Events("companionShot").empty()) << "a fallen friend's gun is silent";
  range.Seconds(0.2f);
  EXPECT_FALSE(armed);
}

}  // namespace
}  // namespace vaultmire
