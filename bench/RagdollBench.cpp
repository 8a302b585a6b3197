// An enemy's death and its way back: the killing hit (behaviour stopped, bones let go and pushed,
// the kill reported), the three seconds it lies as a ragdoll, and the reset that stands it up in its
// first poses and parks it in the pool. Taking it from the pool and starting it again are left out.
// Heap allocations are counted through operator new and through Bullet's own allocator. Each bone
// that changes between kinematic and dynamic re-enters Bullet's broadphase (so its pairs are decided
// again for its new kind), which takes a proxy and a tree leaf from Bullet's allocator: two blocks a
// bone a change. Everything else is wanted free of allocations.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BulletAllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/AIScript.h"
#include "game/core/RelayEvents.h"
#include "game/damage/BPHealthZpmbie.h"
#include "game/damage/ToRagdoll.h"
#include "game/pools/ObjectPoolController.h"

namespace {

using vaultmire::AIScript;
using vaultmire::BPHealthZpmbie;
using vaultmire::ObjectPoolController;
using vaultmire::ToRagdoll;
using vmbench::Allocations;

// Six parts, each a body, jointed to the torso.
constexpr const char* kEnemy = R"({"template": {
  "name": "Zombie",
  "components": [
    {"type": "CapsuleMover", "fields": {"center": [0, 1, 0]}}, {"type": "Animator"}, {"type": "AudioSource"},
    {"type": "Astar_algorithm"}, {"type": "AIScript"},
    {"type": "BPHealthZpmbie", "fields": {"sniperForce": 8, "defaultBPart": "Torso", "headCollider": "Head"}},
    {"type": "ToRagdoll"}
  ],
  "children": [
    {"name": "Torso", "tag": "abs", "layer": 14, "position": [0, 1.2, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.7, 0.3]}}, {"type": "RigidBody", "fields": {"mass": 3}}]},
    {"name": "Head", "tag": "WormHead", "layer": 14, "position": [0, 1.7, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.15}}, {"type": "RigidBody"},
                    {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, -0.15, 0]}}]},
    {"name": "ArmL", "tag": "armL", "layer": 14, "position": [-0.35, 1.2, 0],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.6}}, {"type": "RigidBody"},
                    {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, 0.3, 0]}}]},
    {"name": "ArmR", "tag": "armR", "layer": 14, "position": [0.35, 1.2, 0],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.6}}, {"type": "RigidBody"},
                    {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, 0.3, 0]}}]},
    {"name": "LegL", "tag": "legL", "layer": 14, "position": [-0.12, 0.45, 0],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.09, "height": 0.85}}, {"type": "RigidBody"},
                    {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, 0.42, 0]}}]},
    {"name": "LegR", "tag": "legR", "layer": 14, "position": [0.12, 0.45, 0],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.09, "height": 0.85}}, {"type": "RigidBody"},
                    {"type": "CharacterJoint", "fields": {"connectedBody": "Torso", "anchor": [0, 0.42, 0]}}]}
  ]
}})";

struct Level {
  vm::Engine engine;
  std::unique_ptr<vm::ObjectTemplate> enemy;
  ObjectPoolController* pool = nullptr;

  Level() {
    vm::Log::SetEchoToStderr(false);
    vm::Random::Seed(3);
    vm::Scene& scene = engine.scene();
    auto& ground = *scene.CreateObject("ground").AddComponent<vm::BoxCollider>();
    ground.size = {100, 1, 100};
    ground.transform().SetPosition({0, -0.5f, 0});
    auto spec = vm::SceneLoader::ParseTemplateText(kEnemy, "Zombie.json", engine.templates());
    if (spec) enemy = std::make_unique<vm::ObjectTemplate>("Zombie.json", *spec);
    pool = scene.CreateObject("Pool").AddComponent<ObjectPoolController>();
    if (enemy) pool->zombiePrefabs = {enemy.get()};
    Frames(2);  // filled, and the enemies parked by their first frame
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
  }
  // Taken from the pool and started as the spawner does.
  vm::SceneObject* Spawn() {
    vm::SceneObject* z = pool->GiveZombie({0, 0, 0}, vm::Quaternion(1, 0, 0, 0), 0);
    if (!z) return nullptr;
    AIScript& ai = *z->GetComponent<AIScript>();
    ai.SetPanicSpeed(1, 1);
    ai.SetHealth(1);
    ai.SetRangeOfSightSqr(500, 900);
    ai.SetIdleTime(0, 0);
    ai.OnCreate(1, 0);
    Frames(1);
    return z;
  }
  static void Kill(vm::SceneObject& z) {
    vm::Transform* torso = z.transform().GetChild(0);
    z.GetComponent<BPHealthZpmbie>()->DecreaseHealth(10, torso, 1, {1, 0, 0.3f}, vaultmire::RelayEvents::kKillerPlayer);
  }
};

// The whole way: the hit, every frame of the ragdoll's three seconds, the reset and the parking.
void BM_DeathRagdollAndReturn(benchmark::State& state) {
  Level level;
  for (int warm = 0; warm < 2; ++warm) {  // the routine and call pools and Bullet's caches grown
    vm::SceneObject* z = level.Spawn();
    if (!z) break;
    Level::Kill(*z);
    level.Frames(200);
  }
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vm::SceneObject* z = level.Spawn();
    if (!z) {
      state.SkipWithError("no enemy in the pool");
      break;
    }
    state.ResumeTiming();
    const long long before = Allocations();
    Level::Kill(*z);
    int n = 0;
    while (!ObjectPoolController::IsParked(z->transform()) && n < 400) {
      level.Frames(1);
      ++n;
    }
    level.Frames(2);  // a physics step or more: the bones frozen again in the world
    n += 2;
    allocations += Allocations() - before;
    frames += n;
    if (n >= 400) {
      state.SkipWithError("the enemy did not come back");
      break;
    }
  }
  const double deaths = static_cast<double>(state.iterations());
  state.counters["allocations_per_death"] = static_cast<double>(allocations) / deaths;
  state.counters["frames_per_death"] = static_cast<double>(frames) / deaths;
}
BENCHMARK(BM_DeathRagdollAndReturn)->Unit(benchmark::kMicrosecond);

// The components' own work: the killing hit and the two resets, without the frames between.
void BM_DeathAndResetCalls(benchmark::State& state) {
  Level level;
  vm::SceneObject* z = level.Spawn();
  if (!z) {
    state.SkipWithError("no enemy in the pool");
    return;
  }
  auto& health = *z->GetComponent<BPHealthZpmbie>();
  auto& ragdoll = *z->GetComponent<ToRagdoll>();
  auto cycle = [&] {
    Level::Kill(*z);
    ragdoll.CancelCalls();
    health.CancelCalls();
    ragdoll.OnDisable2();
    health.OnDisable2();
  };
  cycle();
  const long long before = Allocations();
  for (auto _ : state) cycle();
  state.counters["allocations_per_death"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DeathAndResetCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
