// One physics step in a busy level: 500 static boxes, 60 walkers, 40 crates and balls being knocked
// about, and 56 enemies of 10 body parts each parked at one point. The step's cost, and its heap
// allocations once everything exists (through operator new and through Bullet's own allocator):
// none wanted.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "bench/BulletAllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameLayers.h"

namespace {

using vmbench::Allocations;

// Walks its capsule at a heading, turning a quarter when it stops getting anywhere.
class Wanderer : public vm::Component {
 public:
  vm::Vector3 heading{4, 0, 0};

 protected:
  void OnFrame() override {
    auto* mover = GetComponent<vm::CapsuleMover>();
    mover->SimpleMove(heading);
    if (vm::SqrMagnitude(mover->velocity()) < 1.0f) heading = vm::Vector3(-heading.z, 0, heading.x);
  }
};

// Kicks its body now and then, so pairs keep starting and ending.
class Kicker : public vm::Component {
 public:
  int countdown = 0;

 protected:
  void OnPhysicsStep() override {
    if (--countdown > 0) return;
    countdown = 25 + vm::Random::Range(0, 50);
    GetComponent<vm::RigidBody>()->AddForce(
        {vm::Random::Range(-4.0f, 4.0f), vm::Random::Range(2.0f, 5.0f), vm::Random::Range(-4.0f, 4.0f)},
        vm::ForceMode::VelocityChange);
  }
};

// The busy level, in a world seeded 11 with the game's layers: parked body parts leave each other alone.
void Build(vmbench::BenchWorld& level) {
  vm::Scene& scene = level.engine.scene();
  level.Ground(200);
  level.Blocks(500, false, vaultmire::GameLayers::kScenery);
  for (int i = 0; i < 60; ++i) {
    vm::SceneObject& o = scene.CreateObject("walker");
    o.SetLayer(vaultmire::GameLayers::kFriend);
    o.transform().SetPosition({vm::Random::Range(-20.0f, 20.0f), 1.2f, vm::Random::Range(-20.0f, 20.0f)});
    o.AddComponent<vm::CapsuleMover>();
    o.AddComponent<Wanderer>()->heading = vm::Normalized({vm::Random::Range(-1.0f, 1.0f), 0, 1}) * 4.0f;
  }
  for (int i = 0; i < 40; ++i) {
    vm::SceneObject& o = scene.CreateObject("loose");
    o.transform().SetPosition({vm::Random::Range(-10.0f, 10.0f), vm::Random::Range(1.0f, 5.0f), vm::Random::Range(-10.0f, 10.0f)});
    if (i % 2)
      o.AddComponent<vm::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    else
      o.AddComponent<vm::SphereCollider>()->radius = 0.3f;
    o.AddComponent<vm::RigidBody>()->mass = 5;
    o.AddComponent<Kicker>()->countdown = i;
  }
  for (int e = 0; e < 56; ++e) {
    vm::SceneObject& enemy = scene.CreateObject("enemy");
    enemy.transform().SetPosition({60, 1, 60});
    enemy.AddComponent<vm::RigidBody>()->isKinematic = true;
    for (int p = 0; p < 10; ++p) {
      vm::SceneObject& part = scene.CreateObject("part", &enemy.transform());
      part.SetLayer(vaultmire::GameLayers::kEnemyBodyPart);
      part.transform().SetLocalPosition({0.2f * static_cast<float>(p % 3) - 0.2f, 0.18f * static_cast<float>(p), 0});
      auto& limb = *part.AddComponent<vm::CapsuleCollider>();
      limb.radius = 0.1f;
      limb.height = 0.4f;
    }
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  vmbench::BenchWorld level(11);
  vm::Engine& engine = level.engine;
  Build(level);
  for (int i = 0; i < 3000; ++i) engine.Step(0.02);  // everything placed, pools and pair caches grown
  const long long before = Allocations();
  for (auto _ : state) engine.Step(0.02);
  state.counters["allocations_per_step"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["bodies"] = vm::PhysicsWorld::Of(engine).bodyCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The check before each step when nothing moved: every collider's and body's pose and fields
// compared with what Bullet has, for the same level left alone.
void BM_SyncWhenNothingMoved(benchmark::State& state) {
  vmbench::BenchWorld level(11);
  vm::Engine& engine = level.engine;
  Build(level);
  for (auto* wanderer : engine.scene().FindComponents<Wanderer>()) wanderer->SetEnabled(false);
  for (auto* kicker : engine.scene().FindComponents<Kicker>()) kicker->SetEnabled(false);
  for (int i = 0; i < 600; ++i) engine.Step(0.02);  // the loose ones settle and sleep
  vm::PhysicsWorld& world = vm::PhysicsWorld::Of(engine);
  for (auto _ : state) world.SyncTransforms();
  const double colliders = 1 + 500 + 60 + 40 + 56 * 10;
  state.counters["ns_per_collider"] =
      benchmark::Counter(colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SyncWhenNothingMoved)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
