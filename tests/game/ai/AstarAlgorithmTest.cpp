#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/ai/NodePathSearch.h"
#include "game/ai/NodeVisibility.h"
#include "game/core/GameLayers.h"

namespace {

using vaultmire::NodePathSearch;
using vm::Vector3;

// Walls on the scenery layer, nodes tagged "node", an enemy at `enemyAt` and a target. Every case
// runs with the line casts made during the search and with sight cast once for the level.
class AstarTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { vaultmire::NodeVisibility::ForgetAll(); }

  void Node(const std::string& name, Vector3 at) {
    vm::SceneObject& o = scene.CreateObject(name);
    o.SetTag("node");
    o.transform().SetPosition(at);
  }
  void Wall(Vector3 centre, Vector3 size) {
    vm::SceneObject& o = scene.CreateObject("wall");
    o.SetLayer(vaultmire::GameLayers::kScenery);
    o.transform().SetPosition(centre);
    o.AddComponent<vm::BoxCollider>()->size = size;
  }
  // After the nodes: the search lists them when it is created.
  NodePathSearch& Enemy(Vector3 at, float range = 35) {
    vm::SceneObject& o = scene.CreateObject("enemy");
    o.transform().SetPosition(at);
    auto* astar = o.AddComponent<NodePathSearch>();
    astar->range = range;
    astar->sightMask = 1 << vaultmire::GameLayers::kScenery;
    astar->SetStaticVisibility(GetParam());
    engine.Step(0.02);  // places the colliders in the physics world
    return *astar;
  }
  vm::Transform& Target(Vector3 at) {
    vm::SceneObject& o = scene.CreateObject("target");
    o.transform().SetPosition(at);
    return o.transform();
  }
  static std::vector<std::string> Names(const NodePathSearch::Path* path) {
    std::vector<std::string> names;
    if (path)
      for (const auto& t : *path) names.push_back(t->object().name());
    return names;
  }

  vm::Engine engine;
  vm::Scene& scene = engine.scene();
};

TEST_P(AstarTest, TargetInPlainLineOfTheBestSeedIsReachedThroughThatNodeAlone) {
  Node("far", {0, 1, 30});
  Node("near", {2, 1, 3});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& target = Target({5, 1, 10});
  EXPECT_EQ(Names(astar.ExecuteAstar(&target)), std::vector<std::string>{"near"});
}

// The cheaper seed cannot see past the wall; the way round goes along its side.
TEST_P(AstarTest, PathGoesAroundAWall) {
  Wall({0, 2, 10}, {12, 4, 1});
  Node("A", {0, 1, 2});
  Node("B", {-8, 1, 5});
  Node("C", {-8, 1, 15});
  Node("D", {0, 1, 18});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& target = Target({0, 1, 20});
  EXPECT_EQ(Names(astar.ExecuteAstar(&target)), (std::vector<std::string>{"A", "B", "C"}));
}

// Scenery switched off and on again between searches (trees hidden): the search follows it each time.
TEST_P(AstarTest, PathFollowsAWallSwitchedOffAndOnAgain) {
  Wall({0, 2, 10}, {12, 4, 1});
  vm::SceneObject& wall = *scene.Find("wall");
  wall.SetActive(false);
  Node("A", {0, 1, 2});
  Node("B", {-8, 1, 5});
  Node("C", {-8, 1, 15});
  Node("D", {0, 1, 18});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& target = Target({0, 1, 20});
  const std::vector<std::string> around{"A", "B", "C"}, straight{"A"};
  EXPECT_EQ(Names(astar.ExecuteAstar(&target)), straight);
  for (bool standing : {true, false, true}) {
    wall.SetActive(standing);
    engine.Step(0.02);
    EXPECT_EQ(Names(astar.ExecuteAstar(&target)), standing ? around : straight) << "wall standing: " << standing;
  }
}

// Bodies, ragdolls and pickups coming and going keep the table; a wall switched off or on casts it
// again.
TEST(AstarSightTableTest, IsCastAgainOnlyWhenTheSceneryChanges) {
  vaultmire::NodeVisibility::ForgetAll();
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  vm::SceneObject& wall = scene.CreateObject("wall");
  wall.SetLayer(vaultmire::GameLayers::kScenery);
  wall.transform().SetPosition({0, 2, 10});
  wall.AddComponent<vm::BoxCollider>()->size = {12, 4, 1};
  for (const auto& [name, at] : {std::pair{"A", Vector3(0, 1, 2)}, {"B", Vector3(-8, 1, 5)}, {"C", Vector3(-8, 1, 15)}}) {
    vm::SceneObject& node = scene.CreateObject(name);
    node.SetTag("node");
    node.transform().SetPosition(at);
  }
  vm::SceneObject& enemy = scene.CreateObject("enemy");
  auto* astar = enemy.AddComponent<NodePathSearch>();
  astar->sightMask = 1 << vaultmire::GameLayers::kScenery;
  vm::SceneObject& target = scene.CreateObject("target");
  target.transform().SetPosition({0, 1, 20});
  engine.Step(0.02);
  ASSERT_NE(astar->ExecuteAstar(&target.transform()), nullptr);
  const vaultmire::NodeVisibility* first = astar->sightTable();
  ASSERT_NE(first, nullptr);

  vm::SceneObject& body = scene.CreateObject("body");
  body.SetLayer(vaultmire::GameLayers::kScenery);  // even on the sight mask, a body is no scenery
  body.transform().SetPosition({4, 3, 4});
  body.AddComponent<vm::BoxCollider>();
  body.AddComponent<vm::RigidBody>();
  vm::SceneObject& pickup = scene.CreateObject("pickup");
  pickup.transform().SetPosition({2, 0.5f, 2});
  pickup.AddComponent<vm::BoxCollider>()->isTrigger = true;
  for (int i = 0; i < 30; ++i) engine.Step(0.02);
  body.SetActive(false);
  pickup.SetActive(false);
  engine.Step(0.02);
  astar->ExecuteAstar(&target.transform());
  EXPECT_EQ(astar->sightTable(), first) << "kept while bodies and triggers came and went";

  wall.SetActive(false);
  engine.Step(0.02);
  const NodePathSearch::Path* straight = astar->ExecuteAstar(&target.transform());
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(straight->size(), 1u) << "straight past where the wall stood";
  EXPECT_NE(astar->sightTable(), first) << "cast again once the wall was gone";
}

// An enemy searching again and again from one spot: what its eyes see of each node follows every
// change between the searches, of a node's place, of the scenery, and of a body on the sight layer.
TEST_P(AstarTest, AnEnemyStandingStillSeesEachChangeBetweenSearches) {
  Wall({0, 2, 3}, {2, 4, 0.5f});  // between the eyes and where A moves to
  Wall({4, 2, 12}, {1, 4, 1});    // between B and the target
  vm::SceneObject& wall = *scene.Find("wall");
  Node("A", {3, 1, 6});
  Node("B", {8, 1, 4});
  auto& ground = *scene.CreateObject("ground").AddComponent<vm::BoxCollider>();
  ground.size = {40, 1, 40};
  ground.transform().SetPosition({0, -0.5f, 0});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& target = Target({0, 1, 20});
  vm::SceneObject& body = scene.CreateObject("body");
  body.SetLayer(vaultmire::GameLayers::kScenery);
  body.SetActive(false);
  body.transform().SetPosition({0, 1.5f, 3.8f});
  body.AddComponent<vm::BoxCollider>()->size = {2, 3, 1};
  body.AddComponent<vm::RigidBody>();
  vm::Transform& a = scene.Find("A")->transform();
  const std::vector<std::string> direct{"A"}, viaB{"B", "A"};
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> path;
  };
  const std::vector<Change> changes{
      {"nothing yet", [] {}, direct},
      {"nothing again", [] {}, direct},
      {"A moved behind the wall", [&] { a.SetPosition({0, 1, 6}); }, viaB},
      {"the wall switched off", [&] { wall.SetActive(false); }, direct},
      {"the wall switched on", [&] { wall.SetActive(true); }, viaB},
      {"A moved back into sight", [&] { a.SetPosition({3, 1, 6}); }, direct},
      {"A behind the wall, and it off", [&] { a.SetPosition({0, 1, 6}), wall.SetActive(false); }, direct},
      {"a body standing in the way", [&] { body.SetActive(true); }, viaB},
      {"the body gone", [&] { body.SetActive(false); }, direct},
  };
  for (const Change& change : changes) {
    change.make();
    engine.Step(0.02);
    EXPECT_EQ(Names(astar.ExecuteAstar(&target)), change.path) << change.what;
  }
}

TEST_P(AstarTest, NoPathGivesNone) {
  // One scene serves all three: the box stands round a far target, the nodes are near the origin.
  Wall({0, 2, 25}, {6, 4, 0.5f});
  Wall({0, 2, 31}, {6, 4, 0.5f});
  Wall({-3, 2, 28}, {0.5f, 4, 6});
  Wall({3, 2, 28}, {0.5f, 4, 6});
  Wall({0, 4.25f, 28}, {6, 0.5f, 6});
  Wall({0, -0.25f, 28}, {6, 0.5f, 6});
  Node("A", {0, 1, 2});
  Node("B", {6, 1, 12});
  Node("C", {-6, 1, 20});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& boxed = Target({0, 1, 28});
  EXPECT_EQ(astar.ExecuteAstar(&boxed), nullptr) << "target boxed in by walls";
  EXPECT_EQ(astar.ExecuteAstar(nullptr), nullptr) << "no target";
  astar.transform().SetPosition({200, 0, 0});
  vm::Transform& open = Target({0, 1, 10});
  EXPECT_EQ(astar.ExecuteAstar(&open), nullptr) << "no node within range of the enemy";
  astar.transform().SetPosition({0, 0, 0});
  EXPECT_EQ(Names(astar.ExecuteAstar(&open)), std::vector<std::string>{"A"}) << "back in range";
}

// A corridor of nodes 2 m apart, each seeing only its neighbours, with a wall hiding the target from
// all but the last: the search reaches node k at its k-th expansion, and gives up after 20.
TEST_P(AstarTest, SearchGivesUpAfterTwentyExpansions) {
  for (int count : {21, 22}) {
    SCOPED_TRACE(count);
    vm::Engine local;
    vm::Scene& s = local.scene();
    const float last = 2.0f * (count - 1);
    vm::SceneObject& wall = s.CreateObject("wall");
    wall.SetLayer(vaultmire::GameLayers::kScenery);
    wall.transform().SetPosition({(last - 1.5f) / 2, 2, 2.5f});
    wall.AddComponent<vm::BoxCollider>()->size = {last + 1, 4, 0.5f};
    for (int k = 0; k < count; ++k) {
      vm::SceneObject& o = s.CreateObject("n" + std::to_string(k));
      o.SetTag("node");
      o.transform().SetPosition({2.0f * k, 1, 0});
    }
    vm::SceneObject& enemy = s.CreateObject("enemy");
    auto* astar = enemy.AddComponent<NodePathSearch>();
    astar->range = 2.5f;
    astar->sightMask = 1 << vaultmire::GameLayers::kScenery;
    astar->SetStaticVisibility(GetParam());
    vm::SceneObject& target = s.CreateObject("target");
    target.transform().SetPosition({last, 1, 5});
    local.Step(0.02);
    const NodePathSearch::Path* path = astar->ExecuteAstar(&target.transform());
    if (count == 21) {
      ASSERT_NE(path, nullptr);
      ASSERT_EQ(path->size(), 20u);
      EXPECT_EQ(path->front()->object().name(), "n1");
      EXPECT_EQ(path->back()->object().name(), "n20");
    } else {
      EXPECT_EQ(path, nullptr);
    }
  }
}

// Two nodes at the same z: the way on from the only seed is the other one, which the enemy cannot see.
TEST_P(AstarTest, TwoNodesSharingAZAreBothUsable) {
  Wall({-7, 2, 10}, {26, 4, 1});
  Wall({4, 1.25f, 2.5f}, {1, 1, 1});  // hides R from the enemy's eyes only
  Node("L", {-3, 1, 5});
  Node("R", {8, 1, 5});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& target = Target({10, 1, 14});
  EXPECT_EQ(Names(astar.ExecuteAstar(&target)), (std::vector<std::string>{"L", "R"}));
}

// A sees only S once S is expanded: the search backs up to B instead of stopping, and expands no
// node twice.
TEST_P(AstarTest, ClosedNeighbourNeitherLoopsNorStalls) {
  Wall({-1, 2, 22}, {10, 4, 1});
  Wall({4, 2, 12.5f}, {1, 4, 1});
  Wall({4, 2, 17.5f}, {1, 4, 1});
  Node("S", {0, 1, 5});
  Node("A", {0, 1, 15});
  Node("B", {8, 1, 10});
  Node("C", {8, 1, 20});
  NodePathSearch& astar = Enemy({0, 0, 0}, 12);
  vm::Transform& target = Target({0, 1, 26});
  EXPECT_EQ(Names(astar.ExecuteAstar(&target)), (std::vector<std::string>{"S", "B", "C"}));
  std::vector<int> expanded;
  for (const auto* node : astar.closed) expanded.push_back(node->index);
  std::sort(expanded.begin(), expanded.end());
  EXPECT_EQ(std::adjacent_find(expanded.begin(), expanded.end()), expanded.end()) << "a node expanded twice";
}

TEST_P(AstarTest, SecondSearchRefillsTheSameList) {
  Node("A", {0, 1, 2});
  Node("B", {20, 1, 2});
  NodePathSearch& astar = Enemy({0, 0, 0});
  vm::Transform& first = Target({0, 1, 5});
  const NodePathSearch::Path* path = astar.ExecuteAstar(&first);
  ASSERT_EQ(Names(path), std::vector<std::string>{"A"});
  astar.transform().SetPosition({20, 0, 0});
  vm::Transform& second = Target({20, 1, 5});
  EXPECT_EQ(astar.ExecuteAstar(&second), path);
  EXPECT_EQ(Names(path), std::vector<std::string>{"B"});
}

INSTANTIATE_TEST_SUITE_P(CastDuringSearchAndOnceForTheLevel, AstarTest, ::testing::Bool());

// Random walls and more nodes than the preallocated 50: both ways of testing sight agree on every query.
TEST(AstarIdentityTest, SightCastOnceGivesTheSamePathsAsCastingDuringTheSearch) {
  vm::Log::SetEchoToStderr(false);
  vaultmire::NodeVisibility::ForgetAll();
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  vm::Random::Seed(11);
  for (int i = 0; i < 25; ++i) {
    vm::SceneObject& o = scene.CreateObject("wall");
    o.SetLayer(vaultmire::GameLayers::kScenery);
    o.transform().SetPosition({vm::Random::Range(-40.0f, 40.0f), 2, vm::Random::Range(-40.0f, 40.0f)});
    o.AddComponent<vm::BoxCollider>()->size = {vm::Random::Range(1.0f, 10.0f), 4, vm::Random::Range(1.0f, 10.0f)};
  }
  for (int i = 0; i < 60; ++i) {
    vm::SceneObject& o = scene.CreateObject("n" + std::to_string(i));
    o.SetTag("node");
    o.transform().SetPosition({vm::Random::Range(-45.0f, 45.0f), 1, vm::Random::Range(-45.0f, 45.0f)});
  }
  for (int i = 0; i < 6; ++i) {
    vm::SceneObject& o = scene.CreateObject("crate");  // on the default layer
    o.transform().SetPosition({vm::Random::Range(-40.0f, 40.0f), 1, vm::Random::Range(-40.0f, 40.0f)});
    o.AddComponent<vm::BoxCollider>()->size = {3, 2, 3};
  }
  // The second pair also looks through the default layer, whose objects may move: no sight is kept.
  auto make = [&](bool once, int mask) -> NodePathSearch& {
    auto* astar = scene.CreateObject("enemy").AddComponent<NodePathSearch>();
    astar->range = 25;
    astar->sightMask = mask;
    astar->SetStaticVisibility(once);
    return *astar;
  };
  const int scenery = 1 << vaultmire::GameLayers::kScenery, withDefault = scenery | 1;
  NodePathSearch& casting = make(false, scenery);
  NodePathSearch& once = make(true, scenery);
  NodePathSearch& castingAll = make(false, withDefault);
  NodePathSearch& onceAll = make(true, withDefault);
  vm::Transform& target = scene.CreateObject("target").transform();
  engine.Step(0.02);
  int found = 0;
  for (int q = 0; q < 200; ++q) {
    const Vector3 from(vm::Random::Range(-45.0f, 45.0f), 0, vm::Random::Range(-45.0f, 45.0f));
    casting.transform().SetPosition(from);
    once.transform().SetPosition(from);
    target.SetPosition({vm::Random::Range(-45.0f, 45.0f), 1, vm::Random::Range(-45.0f, 45.0f)});
    castingAll.transform().SetPosition(from);
    onceAll.transform().SetPosition(from);
    const auto* a = casting.ExecuteAstar(&target);
    const auto* b = once.ExecuteAstar(&target);
    const auto* c = castingAll.ExecuteAstar(&target);
    const auto* d = onceAll.ExecuteAstar(&target);
    ASSERT_EQ(c == nullptr, d == nullptr) << "query " << q << " through a moving layer";
    if (c) {
      EXPECT_EQ(*c, *d) << "query " << q << " through a moving layer";
    }
    ASSERT_EQ(a == nullptr, b == nullptr) << "query " << q;
    if (!a) continue;
    ++found;
    EXPECT_EQ(*a, *b) << "query " << q;
  }
  EXPECT_GT(found, 20) << "the arena should let most queries through";
}

}  // namespace
