/*
 * Steps a small scene frame by frame to check a civilian that walks a loop of waypoints and reacts
 * to damage, and a player carried along a route until it reaches a stop. Each test builds a
 * capsule body and its waypoints on the fixture's ground, fills in the component's public fields
 * by hand before the first frame, then advances time with Frames. The results are read back from
 * the transforms, the animator's flags and the AttackTargets component that the fixture shares
 * with the walkers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "game/allies/AttackTargets.h"
#include "game/allies/CivilianWalker.h"
#include "game/core/GameLayers.h"
#include "game/player/PlayerRouteWalk.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire {
namespace {

// Flat ground, the targets list on "Game Manager" and waypoints placed by the tests.
class WalkersTest : public testing::Test, public test::GameFixture {
 protected:
  WalkersTest() : GameFixture({.quietLog = true}) {
    targets = scene.CreateObject("Game Manager").AddComponent<AttackTargets>();
    vm::SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(GameLayers::kScenery);
    // A slab 1 m thick centred at y = -0.5 has its top face at y = 0, just below the bodies that
    // start at y = 1.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<vm::BoxCollider>()->size = {200, 1, 200};
  }
  vm::Ref<vm::SceneObject> Point(vm::Vector3 at, const char* tag = "Untagged") {
    vm::SceneObject& w = scene.CreateObject("Waypoint");
    w.SetTag(tag);
    w.transform().SetPosition(at);
    return &w;
  }
  vm::SceneObject& Body(const char* name, vm::Vector3 at) {
    vm::SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<vm::CapsuleMover>()->height = 1.8f;
    return o;
  }

  // Member initialisers run before the constructor's body, and the base fixture's engine before
  // both, so scene is already bound when the constructor creates objects through it.
  vm::Scene& scene = engine.scene();
  AttackTargets* targets = nullptr;
};

TEST_F(WalkersTest, ACivilianWalksItsLoopTurningTowardEachWaypoint) {
  vm::SceneObject& body = Body("Civilian", {0, 1, 0});
  body.AddComponent<vm::Animator>();
  auto* walker = body.AddComponent<CivilianWalker>();
  walker->controller = body.GetComponent<vm::CapsuleMover>();
  walker->speed = 2;
  walker->range = 1.2f;
  walker->waypoint = {Point({6, 1, 0}), Point({6, 1, 6}), Point({0, 1, 0})};
  std::vector<int> order;
  for (int frame = 0; frame < 60 * 14; ++frame) {
    Frames(1);
    // Only a change of index is recorded, so 840 frames shrink to the order in which the waypoints
    // were taken. Four changes need at most 6 + 6 + 8.5 + 6 = 26.5 m of walking; at speed 2, 14
    // seconds allow 28 m.
    if (order.empty() || order.back() != walker->index) order.push_back(walker->index);
  }
  // Has to stop the test when it fails, since the next line reads five entries from begin().
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 5)), (std::vector<int>{0, 1, 2, 0, 1}));
}

// Hit once with health to spare: the "hit" pose plays, and the walk never resumes. Hit to death: a
// civilian life is lost and the walker leaves the targets list.
TEST_F(WalkersTest, AWalkingCivilianHitOnceStopsForGoodAndOneHitToDeathCostsALife) {
  // The walker's health is left at its default, which must therefore be above 1 and no more than 3
  // for both cases to hold.
  const struct {
    int damage;
    bool dies;
  } cases[] = {{1, false}, {3, true}};
  // Both cases run in the same scene, so each one sets the targets list and the lives afresh and
  // destroys its body at the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    vm::SceneObject& body = Body("Civilian", {0, 1, 0});
    auto* anim = body.AddComponent<vm::Animator>();
    auto* walker = body.AddComponent<CivilianWalker>();
    walker->controller = body.GetComponent<vm::CapsuleMover>();
    walker->waypoint = {Point({0, 1, 20})};
    targets->targets = {&body};
    targets->civilianLives = 3;
    Frames(30);
    const float before = body.transform().position().z;
    ASSERT_GT(before, 0.1f) << "it walks";
    walker->Damage(c.damage);
    Frames(2);
    EXPECT_EQ(anim->GetBool("hit"), !c.dies);
    EXPECT_EQ(anim->GetBool("die"), c.dies);
    Frames(60 * 3);
    // By now the pose flag has dropped again, yet the body must still stand where it was hit: the
    // end of the pose does not restart the walk.
    EXPECT_FALSE(anim->GetBool("hit"));
    EXPECT_NEAR(body.transform().position().z, before, 0.05f) << "stopped for good";
    EXPECT_EQ(targets->targets.empty(), c.dies);
    EXPECT_EQ(targets->civilianLives, c.dies ? 2 : 3);
    scene.Destroy(body);
    Frames(1);
  }
}

// The route: 4 m ahead, a stop 8 m ahead and a metre up, and more beyond it. Arrival is within 2 m
// (squared 4, all three axes).
TEST_F(WalkersTest, TheWalkingPlayerStopsAtTheFirstWaypointStopAndDoesNotMoveAgain) {
  vm::SceneObject& player = Body("Player", {0, 1, 0});
  auto* walk = player.AddComponent<PlayerRouteWalk>();
  walk->speed = 4;
  walk->route = {Point({0, 1, 4}), Point({0, 2, 8}, "waypointStop"), Point({0, 1, 20}, "waypointStop")};
  // Three seconds at speed 4 would cover 12 m, enough to overrun the stop at z = 8. With about a
  // metre of height between player and stop, the squared limit of 4 leaves 3 for the ground
  // distance, so arrival comes near z = 8 - 1.73 = 6.27.
  Frames(60 * 3);
  const vm::Vector3 stopped = player.transform().position();
  EXPECT_NEAR(stopped.z, 8, 2.0f) << "within the arrival distance";
  EXPECT_FALSE(walk->move);
  // Twelve more seconds would cover 48 m, well past the second stop at z = 20, so a walk that
  // resumed could not go unnoticed.
  Frames(60 * 12);
  EXPECT_NEAR(player.transform().position().z, stopped.z, 1e-3f);
  EXPECT_NEAR(player.transform().position().x, 0, 1e-3f);
}

TEST_F(WalkersTest, ARouteUsedUpWithoutAStopLeavesThePlayerAtItsLastWaypoint) {
  vm::SceneObject& player = Body("Player", {0, 1, 0});
  auto* walk = player.AddComponent<PlayerRouteWalk>();
  walk->speed = 4;
  walk->route = {Point({4, 1, 0})};
  Frames(60 * 4);
  EXPECT_FALSE(walk->move);
  // Arrival counts from 2 m away, so a waypoint at x = 4 leaves the player near x = 2. One frame
  // at speed 4 is about 0.07 m, which the tolerance absorbs.
  EXPECT_NEAR(player.transform().position().x, 2, 0.2f) << "where it arrived";
}

}  // namespace
}  // namespace vaultmire
