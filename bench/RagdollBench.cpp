// The shipped walker's death and its way back: the killing hit (behaviour stopped, bones let go and pushed,
// the kill reported), the three seconds it lies as a ragdoll, and the reset that stands it up in its
// first poses and parks it in the pool. Taking it from the pool and starting it again are left out.
// A head shot also lends the shipped gore (the burst head and the neck's blood) from the pool, as the
// level's Pool.json has it, and the lent copies of earlier deaths come back while later ones lie.
// Heap allocations are counted through operator new and through Bullet's own allocator. Each bone
// that changes between kinematic and dynamic re-enters Bullet's broadphase (so its pairs are decided
// again for its new kind), which takes a proxy and a tree leaf from Bullet's allocator: two blocks a
// bone a change. A head shot also switches the head's collider off, and the reset on again: the
// head's body takes a new broadphase entry each time, the collider's shape is built again and the
// head's joint made again, about seven blocks in all. Everything else, the gore included, is wanted
// free of allocations.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "bench/BulletAllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/EnemyRagdoll.h"
#include "game/pools/LevelPool.h"

namespace {

using vaultmire::EnemyBehaviour;
using vaultmire::BodyPartHealth;
using vaultmire::LevelPool;
using vaultmire::EnemyRagdoll;
using vmbench::Allocations;

struct Level : vmbench::BenchWorld {
  LevelPool* pool = nullptr;

  Level() : BenchWorld(3) {
    Ground(100);
    auto walker = engine.templates().Load("templates/enemies/Zombie0_Walker.json");
    pool = engine.scene().CreateObject("Pool").AddComponent<LevelPool>();
    if (walker) pool->enemyTemplates = {*walker};
    for (const char* gore : {"templates/gore/HeadGore.json", "templates/gore/BloodHead.json"})
      if (auto loaded = engine.templates().Load(gore)) pool->goreTemplates.push_back(*loaded);
    Frames(2);  // filled, and the enemies parked by their first frame
  }
  // Taken from the pool and started as the spawner does.
  vm::SceneObject* Spawn() {
    vm::SceneObject* z = pool->GiveZombie({0, 0, 0}, vm::Quaternion(1, 0, 0, 0), 0);
    if (!z) return nullptr;
    Start(*z->GetComponent<EnemyBehaviour>(), {});
    Frames(1);
    return z;
  }
  // A shot that kills at once: in the torso, or in the head (its collider goes off, its mesh is swapped).
  static void Kill(vm::SceneObject& z, bool headShot = false) {
    auto& health = *z.GetComponent<BodyPartHealth>();
    vm::Transform* part = headShot ? &health.headCollider->transform() : health.defaultBodyPart.Get();
    health.DecreaseHealth(100, part, 1, {1, 0, 0.3f}, vaultmire::EventRelay::kKillerPlayer);
  }
};

// The whole way: the hit, every frame of the ragdoll's three seconds, the reset and the parking.
void BM_DeathRagdollAndReturn(benchmark::State& state) {
  const bool headShot = state.range(0) == 1;
  const bool none = state.range(0) == 2;
  state.SetLabel(none ? "no death (the frames alone)" : headShot ? "head shot" : "body kill");
  Level level;
  for (int warm = 0; warm < 2; ++warm) {  // the routine and call pools and Bullet's caches grown
    vm::SceneObject* z = level.Spawn();
    if (!z) break;
    Level::Kill(*z, headShot);
    level.Frames(200);
  }
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    if (none) {
      const long long before = Allocations();
      level.Frames(182);
      allocations += Allocations() - before;
      frames += 182;
      continue;
    }
    state.PauseTiming();
    vm::SceneObject* z = level.Spawn();
    if (!z) {
      state.SkipWithError("no enemy in the pool");
      break;
    }
    state.ResumeTiming();
    const long long before = Allocations();
    Level::Kill(*z, headShot);
    int n = 0;
    while (!LevelPool::IsParked(z->transform()) && n < 400) {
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
BENCHMARK(BM_DeathRagdollAndReturn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The components' own work: the killing hit and the two resets, without the frames between.
void BM_DeathAndResetCalls(benchmark::State& state) {
  Level level;
  vm::SceneObject* z = level.Spawn();
  if (!z) {
    state.SkipWithError("no enemy in the pool");
    return;
  }
  auto& health = *z->GetComponent<BodyPartHealth>();
  auto& ragdoll = *z->GetComponent<EnemyRagdoll>();
  auto cycle = [&] {
    Level::Kill(*z);
    ragdoll.CancelCalls();
    health.CancelCalls();
    ragdoll.OnDisable2();
    health.OnDisable2();
  };
  for (int warm = 0; warm < 50; ++warm) cycle();
  const long long before = Allocations();
  for (auto _ : state) cycle();
  state.counters["allocations_per_death"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DeathAndResetCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
