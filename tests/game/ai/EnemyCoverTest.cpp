// Cover and escape: which cover point an enemy claims, when it gives it up, how it leaves it, and
// an escape from refusal to the enemy's end.

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "game/ai/CoverPoint.h"
#include "game/core/EventRelay.h"
#include "game/damage/CoverClaims.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/ai/EnemyTest.h"

namespace vaultmire::test {
namespace {

class EnemyCoverTest : public EnemyTest {
 protected:
  EnemyCoverTest() {
    claims = targets->object().AddComponent<CoverClaims>();
    player->transform().SetPosition({0, 1, 20});
    targets->targets = {player};
  }

  vm::SceneObject& Cover(const char* name, vm::Vector3 at) {
    vm::SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<CoverPoint>();
    return o;
  }
  vm::SceneObject& Wall(vm::Vector3 centre, vm::Vector3 size) {
    Box(centre, size);
    return *scene.objects().back();
  }
  // Started and charging the player in plain view.
  EnemyBehaviour& Charging(vm::Vector3 at = {0, 0, 0}) {
    EnemyBehaviour& ai = Enemy(at);
    Start(ai);
    ai.gotVisual = true;
    ai.SetCharge();
    return ai;
  }
  bool InCharge(const EnemyBehaviour& ai) const { return ai.InState<&EnemyBehaviour::Charge>(); }

  CoverClaims* claims = nullptr;
};

// "Behind" sits next to the enemy but on the far side from the target; "Ahead" is farther from
// the enemy and nearer the target. Both are hidden from the target by a wall.
TEST_F(EnemyCoverTest, CoverFartherFromTheTargetThanTheEnemyIsNeverChosen) {
  Wall({0, 1, -2}, {4, 2, 0.3f});
  Cover("Behind", {0, 0.5f, -3});
  for (const bool withAhead : {false, true}) {
    SCOPED_TRACE(withAhead);
    if (withAhead) {
      Wall({4, 1, 9}, {3, 2, 0.3f});
      Cover("Ahead", {4, 0.5f, 8});
    }
    EnemyBehaviour& ai = Charging();
    vm::test::TraceLines trace;
    ai.LocateHide();
    if (!withAhead) {
      EXPECT_TRUE(InCharge(ai));
      EXPECT_FALSE(ai.curHideWP);
      EXPECT_TRUE(claims->takenHides.empty());
    } else {
      ASSERT_TRUE(ai.curHideWP);
      EXPECT_EQ(ai.curHideWP->name(), "Ahead");
      EXPECT_TRUE(ai.InState<&EnemyBehaviour::Hide>());
      EXPECT_TRUE(ai.goingHide);
      EXPECT_EQ(ai.lastHide.Get(), ai.curHideWP.Get());
      ASSERT_EQ(claims->takenHides.size(), 1u);
      const auto hides = trace.Events("enemyHide");
      ASSERT_EQ(hides.size(), 1u);
      EXPECT_EQ(hides[0]["point"], "Ahead");
    }
    ai.object().SetActive(false);
  }
}

TEST_F(EnemyCoverTest, ClaimedCoverIsLeftToItsClaimerAndTheLastCoverIsSkipped) {
  Wall({0, 1, 9}, {10, 2, 0.3f});
  Cover("Near", {1, 0.5f, 8});
  Cover("Far", {-3, 0.5f, 8});
  EnemyBehaviour& first = Charging({1, 0, 0});
  EnemyBehaviour& second = Charging({1.2f, 0, 0});
  first.LocateHide();
  second.LocateHide();
  ASSERT_TRUE(first.curHideWP && second.curHideWP);
  EXPECT_EQ(first.curHideWP->name(), "Near");
  EXPECT_EQ(second.curHideWP->name(), "Far") << "Near is claimed";
  first.StopHiding();  // leaves Near; lastHide remembers it
  EXPECT_EQ(claims->takenHides.size(), 1u);
  first.LocateHide();
  EXPECT_FALSE(first.curHideWP) << "Near was its last, Far is taken";
}

// The wall that hid the cover is taken away while the enemy heads there.
TEST_F(EnemyCoverTest, ExposedCoverIsDroppedWithTheLastCoverForgotten) {
  vm::SceneObject& wall = Wall({0, 1, 9}, {4, 2, 0.3f});
  Cover("Ahead", {0, 0.5f, 8});
  EnemyBehaviour& ai = Charging();
  ai.LocateHide();
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::Hide>());
  vm::test::TraceLines trace;
  Seconds(0.5f);
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::Hide>()) << "still hidden";
  wall.SetActive(false);
  Seconds(0.5f);
  EXPECT_TRUE(InCharge(ai));
  EXPECT_FALSE(ai.curHideWP);
  EXPECT_FALSE(ai.lastHide);
  EXPECT_FALSE(ai.goingHide);
  EXPECT_TRUE(claims->takenHides.empty());
  const auto left = trace.Events("enemyHideLeft");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["reason"], "exposed");
}

// It stands in cover hidden from the player, who then steps out into view: it charges at once,
// and the timer that would have sent it out again is stopped.
TEST_F(EnemyCoverTest, InCoverItChargesAtOnceOnSightAndTheTimerIsStopped) {
  Wall({0, 1, 9}, {4, 2, 0.3f});
  Cover("Ahead", {0, 0.5f, 8});
  EnemyBehaviour& ai = Enemy({0, 0, 7.6f});
  Start(ai);
  ai.gotVisual = true;
  ai.SetCharge();
  vm::test::TraceLines trace;
  ai.LocateHide();
  Seconds(0.5f);
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::WaitFor>());
  EXPECT_TRUE(ai.isHiding);
  EXPECT_FLOAT_EQ(ai.speed, 0);
  EXPECT_TRUE(ai._animator->GetBool("Idle"));
  Seconds(1);
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::WaitFor>()) << "the player is behind the wall";
  player->transform().SetPosition({8, 1, 12});
  Seconds(0.5f);
  EXPECT_TRUE(InCharge(ai));
  EXPECT_FALSE(ai.isHiding);
  EXPECT_FLOAT_EQ(ai.speed, ai.oldSpeed);
  Seconds(10);
  const auto left = trace.Events("enemyHideLeft");
  ASSERT_EQ(left.size(), 1u) << "no second leaving when the timer would have run out";
  EXPECT_EQ(left[0]["reason"], "targetSeen");
}

TEST_F(EnemyCoverTest, InCoverWithTheTargetHiddenItChargesAfter5To9Seconds) {
  Wall({0, 1, 9}, {4, 2, 0.3f});
  Cover("Ahead", {0, 0.5f, 8});
  EnemyBehaviour& ai = Enemy({0, 0, 7.6f});
  Start(ai);
  ai.gotVisual = true;
  ai.SetCharge();
  ai.LocateHide();
  Seconds(0.5f);
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::WaitFor>());
  Seconds(4.4f);
  EXPECT_TRUE(ai.InState<&EnemyBehaviour::WaitFor>());
  Seconds(5);
  EXPECT_FALSE(ai.isHiding);
  EXPECT_FALSE(ai.InState<&EnemyBehaviour::WaitFor>());
  EXPECT_TRUE(claims->takenHides.empty());
}

// The pool gives the body out again: free of its old claim, it may hide at the same point anew.
TEST_F(EnemyCoverTest, DeathInCoverFreesThePointAndTheReusedBodySeeksCoverAgain) {
  Wall({0, 1, 9}, {4, 2, 0.3f});
  Cover("Ahead", {0, 0.5f, 8});
  EnemyBehaviour& ai = Charging();
  ai.LocateHide();
  ASSERT_TRUE(ai.goingHide);
  ai.OnDestroy2();
  EXPECT_TRUE(claims->takenHides.empty());
  EXPECT_FALSE(ai.goingHide);
  EXPECT_FALSE(ai.curHideWP);
  Start(ai);
  ai.gotVisual = true;
  ai.SetCharge();
  ai.LocateHide();
  ASSERT_TRUE(ai.curHideWP);
  EXPECT_EQ(ai.curHideWP->name(), "Ahead");
}

// Refused from an attack or without escape points, with the warning; with escape points no path
// reaches (the scene has no nodes), all 30 searches fail and it charges on without a word.
TEST_F(EnemyCoverTest, NoEscapeFromAnAttackWithoutEscapePointsOrWithoutAPath) {
  struct Case {
    bool points;
    bool attacking;
    bool warns;
  };
  for (const Case c : {Case{true, true, true}, Case{false, false, true}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.points << c.attacking);
    vm::SceneObject* point = nullptr;
    if (c.points) {
      Point("wpEscape", {0, 0.3f, -10});
      point = scene.objects().back().get();
    }
    EnemyBehaviour& ai = Charging();
    if (c.attacking) ai.delFunc = EnemyBehaviour::DelFunc::Bind<&EnemyBehaviour::Attack>(ai);
    vm::LogCapture log;
    ai.SetEscape();
    EXPECT_TRUE(log.Contains("Trying to escape"));
    EXPECT_EQ(log.Contains("Could not set escaping."), c.warns);
    EXPECT_EQ(log.Count(vm::LogLevel::Warning), c.warns ? 1 : 0);
    EXPECT_EQ(ai.InState<&EnemyBehaviour::Attack>(), c.attacking);
    EXPECT_EQ(InCharge(ai), !c.attacking);
    EXPECT_FALSE(ai.escLoc);
    ai.object().SetActive(false);
    if (point) point->SetActive(false);
  }
}

// The escape point lies round a wall, reached by way of a node; at it the enemy leaves play.
TEST_F(EnemyCoverTest, AnEscapeEndsInOneRemovalWithKillerCode0AndTheEnemyGoneForGood) {
  Wall({0, 1, -3}, {3, 2, 0.3f});
  Point("node", {3, 0.4f, -3});
  Point("wpEscape", {0, 0.3f, -6});
  EnemyBehaviour& ai = Enemy({0, 0, 0}, true);
  Start(ai);
  Frames(2);
  std::vector<std::pair<EventRelay::CurrentEvent, int>> removals;
  struct Listener {
    std::vector<std::pair<EventRelay::CurrentEvent, int>>* heard;
    void Heard(EventRelay::CurrentEvent e, vm::Transform*, int killer) { heard->emplace_back(e, killer); }
  } listener{&removals};
  const auto handler = EventRelay::EnemyDied::Bind<&Listener::Heard>(listener);
  EventRelay::Current().EnemyRemoved.Subscribe(handler);
  vm::test::TraceLines trace;
  vm::Ref<vm::SceneObject> enemy = &ai.object();
  ai.SetEscape();
  ASSERT_TRUE(ai.InState<&EnemyBehaviour::Escape>());
  EXPECT_EQ(ai.escLoc->name(), "wpEscape");
  EXPECT_FLOAT_EQ(ai.rangeOfSight, 999999);
  for (int frame = 0; frame < 60 * 30 && enemy; ++frame) Frames(1);
  Seconds(2);
  EventRelay::Current().EnemyRemoved.Unsubscribe(handler);
  EXPECT_FALSE(enemy) << "destroyed, not parked";
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0].first, EventRelay::CurrentEvent::EnemyEscaped);
  EXPECT_EQ(removals[0].second, 0);
  const auto escapes = trace.Events("enemyEscape");
  ASSERT_EQ(escapes.size(), 1u);
  EXPECT_EQ(escapes[0]["point"], "wpEscape");
}

}  // namespace
}  // namespace vaultmire::test
