/*
 * Sets up everything in the fixture's constructor and gives tests short calls to work with. The
 * constructor parses the template, hands it to the pool and runs two frames, so an enemy is ready
 * before the test body starts. A test then takes one with Spawn, damages it with Hit and looks at
 * its parts through Part, Health and Ragdoll. Kills come back through the event relay into the
 * reports member, which listens for as long as the fixture lives.
 */
#pragma once
// A level with ground, a pool of one small enemy type and a listener on the kill reports. The enemy
// has a torso ("abs") holding a head, an arm and an untagged pack, each a body of its own; head and
// arm are jointed to the torso, the pack is not, so a push on one shows on that one alone.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/AttackTargets.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/CoverClaims.h"
#include "game/damage/EnemyRagdoll.h"
#include "game/pools/LevelPool.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire::test {

// The tests rely on these numbers. The head stands at 1.2 + 0.5 = 1.7 above the root, and there
// are four rigid bodies but only two joints. Whole uses the same sphere mesh as the head, while
// Headless has no mesh, so a head that has been swapped shows a null mesh. The component fields
// name objects by path, so renaming a child means changing those paths too.
inline constexpr const char* kEnemyTemplate = R"({"template": {
  "name": "Zombie", "tag": "Respawn",
  "components": [
    {"type": "CapsuleMover", "fields": {"center": [0, 1, 0]}},
    {"type": "Animator", "fields": {"layerCount": 2}},
    {"type": "AudioSource"},
    {"type": "NodePathSearch"},
    {"type": "EnemyBehaviour"},
    {"type": "BodyPartHealth", "fields": {"health": 3, "sniperForce": 10, "defaultBodyPart": "Torso",
                                          "headCollider": "Torso/Head", "heldGun": "Torso/ArmL/Gun"}},
    {"type": "EnemyRagdoll", "fields": {"swapMesh": "Torso/Head", "origMesh": "Meshes/Whole",
                                     "headless": "Meshes/Headless", "eyes": "Torso/Head/Eyes"}}
  ],
  "children": [
    {"name": "Torso", "tag": "abs", "layer": 14, "position": [0, 1.2, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.7, 0.3]}}, {"type": "RigidBody"}],
     "children": [
       {"name": "Head", "tag": "WormHead", "layer": 14, "position": [0, 0.5, 0],
        "components": [{"type": "SphereCollider", "fields": {"radius": 0.15}}, {"type": "RigidBody"},
                       {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, -0.15, 0]}},
                       {"type": "SkinnedMeshRenderer", "fields": {"mesh": "primitive:sphere"}}],
        "children": [{"name": "Eyes", "position": [0, 0.05, 0.12]}]},
       {"name": "ArmL", "tag": "armL", "layer": 14, "position": [-0.35, 0.05, 0], "rotation": [0, 0, 15],
        "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.6}}, {"type": "RigidBody"},
                       {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, 0.3, 0]}}],
        "children": [{"name": "Gun", "position": [0, -0.3, 0.1]}]},
       {"name": "Pack", "layer": 14, "position": [0, 0.1, -0.3],
        "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 0.4, 0.15]}}, {"type": "RigidBody"}]}
     ]},
    {"name": "Meshes", "children": [
      {"name": "Whole", "components": [{"type": "SkinnedMeshRenderer", "enabled": false, "fields": {"mesh": "primitive:sphere"}}]},
      {"name": "Headless", "components": [{"type": "SkinnedMeshRenderer", "enabled": false}]}
    ]}
  ]
}})";

// The kill reports raised while it lives.
struct KillReports {
  struct Kill {
    vm::Transform* enemy;
    int code;
  };
  std::vector<Kill> kills;
  // The signal carries an event kind, and kinds other than EnemyDied are dropped, so the size of
  // the list is the number of deaths.
  void On(EventRelay::CurrentEvent e, vm::Transform* t, int code) {
    if (e == EventRelay::CurrentEvent::EnemyDied) kills.push_back({t, code});
  }
  // The binding refers to this very object, so it must stay where it was built; the destructor
  // builds the same binding again to take it off.
  KillReports() { EventRelay::Current().EnemyRemoved.Subscribe(EventRelay::EnemyDied::Bind<&KillReports::On>(*this)); }
  ~KillReports() { EventRelay::Current().EnemyRemoved.Unsubscribe(EventRelay::EnemyDied::Bind<&KillReports::On>(*this)); }
};

class EnemyBodyTest : public testing::Test, public GameFixture {
 protected:
  EnemyBodyTest() : EnemyBodyTest({}) {}
  // With the pool lending copies of these gore templates, as the level's pool does.
  explicit EnemyBodyTest(std::initializer_list<const char*> pooledGore) : GameFixture({.quietLog = true}) {
    // A fixed seed makes the random choices repeat from run to run.
    vm::Random::Seed(5);
    vm::SceneObject& gm = scene.CreateObject("Game Manager");
    gm.AddComponent<AttackTargets>();
    claims = gm.AddComponent<CoverClaims>();
    vm::SceneObject& ground = scene.CreateObject("ground");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height at which
    // Spawn places enemies by default.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<vm::BoxCollider>()->size = {60, 1, 60};
    auto parsed = vm::SceneLoader::ParseTemplateText(kEnemyTemplate, "Zombie.json", engine.templates());
    EXPECT_TRUE(parsed) << parsed.error();
    // The pool is given only a raw pointer to this template, so it is kept in a member and not in
    // a local that would die with the constructor.
    zombie = std::make_unique<vm::ObjectTemplate>("Zombie.json", *parsed);
    pool = scene.CreateObject("Pool").AddComponent<LevelPool>();
    // This has to be set before the frames below, during which the pool fills. With a single
    // entry, the only valid type index is 0, the one Spawn asks for.
    pool->enemyTemplates = {zombie.get()};
    for (const char* file : pooledGore) {
      auto gore = engine.templates().Load(file);
      EXPECT_TRUE(gore) << file;
      // A template that failed to load has already been reported and is left out, so the pool's
      // list gets no entry for it.
      if (gore) pool->goreTemplates.push_back(*gore);
    }
    Frames(2);  // the pool fills; its enemies see their first frame and park
  }

  // The spawner's calls on an enemy taken from the pool, in its order.
  static void Start(vm::SceneObject& enemy, float healthScale = 1) {
    EnemyBehaviour& ai = *enemy.GetComponent<EnemyBehaviour>();
    ai.SetPanicSpeed(1, 1);
    // At scale 1 the template's health of 3 is gone after three torso hits of 1.
    ai.SetHealth(healthScale);
    ai.SetRangeOfSightSqr(500, 900);
    ai.SetEscapeProbability(EnemyBehaviour::kNeverEscapes);
    ai.SetFightProbability(1);
    ai.SetRetaliationRAdiusSqr(25);
    ai.SetIdleTime(0, 0);
    ai.OnCreate(1, 0);
  }
  // The default turn is the identity, with w written first. No frame runs between the hand-out and
  // the return, so a test that needs the enemy to have been updated must step frames itself.
  vm::SceneObject& Spawn(vm::Vector3 at = {0, 0, 0}, float healthScale = 1,
                         vm::Quaternion turn = vm::Quaternion(1, 0, 0, 0)) {
    vm::SceneObject* enemy = pool->GiveZombie(at, turn, 0);
    EXPECT_NE(enemy, nullptr);
    Start(*enemy, healthScale);
    return *enemy;
  }

  // A part by its path under the enemy's root, "Torso/Head".
  static vm::Transform& Part(vm::SceneObject& enemy, std::string_view path) {
    vm::Transform* at = &enemy.transform();
    // Takes one name off the path per turn: "Torso/Head" gives "Torso" and leaves "Head", then
    // gives "Head" and leaves nothing, which ends the loop. An empty path returns the root itself.
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view name = path.substr(0, slash);
      vm::Transform* next = nullptr;
      // The scan does not stop at a match, so of several children with the same name the last one
      // is taken.
      for (vm::Transform* child : at->children())
        if (child->object().name() == name) next = child;
      EXPECT_NE(next, nullptr) << name;
      at = next;
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return *at;
  }
  static BodyPartHealth& Health(vm::SceneObject& enemy) { return *enemy.GetComponent<BodyPartHealth>(); }
  static EnemyRagdoll& Ragdoll(vm::SceneObject& enemy) { return *enemy.GetComponent<EnemyRagdoll>(); }

  // All the hits land at once, without a frame in between, each with damage 1 and a push along +x.
  // The count is not cut short by a death, so surplus hits strike a dead body.
  void Hit(vm::SceneObject& enemy, std::string_view part, int times = 1, int killer = EventRelay::kKillerPlayer,
           float gunForce = 1) {
    for (int i = 0; i < times; ++i) Health(enemy).DecreaseHealth(1, &Part(enemy, part), gunForce, {1, 0, 0}, killer);
  }

  vm::Scene& scene = engine.scene();
  CoverClaims* claims = nullptr;
  std::unique_ptr<vm::ObjectTemplate> zombie;
  LevelPool* pool = nullptr;
  // As a member it is destroyed before the GameFixture base, so it unsubscribes before that base
  // is torn down.
  KillReports reports;
};

}  // namespace vaultmire::test
