// A give-and-return cycle of each pool kind: the request, its timed return (or the owner's hand-back)
// and the two frames that carry it. The time scale is raised so every kind is back within them, so
// a cycle's figure is one request plus two nearly empty frames. Wanted: no heap allocation.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameLayers.h"
#include "game/pools/LevelPool.h"

namespace {

using vaultmire::LevelPool;

enum Kind { kBlood, kEnemyLine, kFriendLine, kSniperLine, kGroundShot, kGrenade, kAmmobox, kGrenadebox, kZombie };
const char* const kNames[] = {"gunBlood", "bulletLineEnemy", "bulletLineFriend", "sniperLine", "groundShot",
                              "grenade",  "ammobox",         "grenadebox",       "zombie"};

// A name under templates/pool/, or a path under templates/ where it holds a folder.
const vm::ObjectTemplate* Load(vm::Engine& engine, const std::string& name) {
  const std::string folder = name.find('/') == std::string::npos ? "pool/" : "";
  auto loaded = engine.templates().Load("templates/" + folder + name + ".json");
  return loaded ? *loaded : nullptr;
}

// Gives one object of the kind and starts its way back; returns what it gave.
vm::Transform* Give(LevelPool& pool, Kind kind) {
  const vm::Vector3 at{1, 1, 1};
  const vm::Quaternion turn{1, 0, 0, 0};
  switch (kind) {
    case kBlood: pool.GiveGunBlood(at, turn, nullptr, 0); return pool.gunBloods[0].Get();
    case kEnemyLine: pool.GiveBulletLineEnemy(at, turn); return pool.bulletLinesEnemy[0].Get();
    case kFriendLine: pool.GiveBulletLineFriend(at, turn); return pool.bulletLinesFriend[0].Get();
    case kSniperLine: pool.GiveSniperLine(at, turn); return pool.sniperLines[0].Get();
    case kGroundShot: pool.GiveGroundShot(at, turn); return pool.groundShots[0].Get();
    case kGrenade: pool.GiveGrenade(at); pool.StartPutPool(pool.grenades[0].Get(), 0); return pool.grenades[0].Get();
    case kAmmobox: pool.GiveAmmobox(at); pool.StartPutPool(pool.ammoboxes[0].Get(), 0); return pool.ammoboxes[0].Get();
    case kGrenadebox:
      pool.GiveGrenadebox(at);
      pool.StartPutPool(pool.grenadeBoxes[0].Get(), 0);
      return pool.grenadeBoxes[0].Get();
    case kZombie: {
      vm::SceneObject* z = pool.GiveZombie(at, turn, 0);
      if (z) pool.PutZombieBack(&z->transform());
      return z ? &z->transform() : nullptr;
    }
  }
  return nullptr;
}

void BM_GiveAndReturn(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  const auto kind = static_cast<Kind>(state.range(0));
  const bool giving = kind <= kZombie;
  state.SetLabel(giving ? kNames[kind] : "no request (the two frames alone)");
  vm::Engine engine;
  vaultmire::GameLayers::Register(engine);
  auto& pool = *engine.scene().CreateObject("Pool").AddComponent<LevelPool>();
  pool.gunBloodTemplate = Load(engine, "GunBlood");
  pool.bulletLineEnemyTemplate = Load(engine, "BulletLineEnemy");
  pool.bulletLineFriendTemplate = Load(engine, "BulletLineFriend");
  pool.sniperBulletLineTemplate = Load(engine, "SniperBulletLine");
  pool.groundShotTemplate = Load(engine, "GroundShot");
  pool.grenadeTemplate = Load(engine, "Grenade");
  pool.ammoBoxTemplate = Load(engine, "AmmoBox");
  pool.grenadeBoxTemplate = Load(engine, "GrenadeBox");
  pool.enemyTemplates = {Load(engine, "enemies/Zombie0_Walker")};
  engine.Step(1.0 / 60);  // fills the pools
  vm::Time::SetTimeScale(120);  // two frames outlast every kind's timed return

  Give(pool, kind);  // one cycle first: the routine frame pool makes its first block here
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);

  long long allocations = 0;
  for (auto _ : state) {
    const long long before = vmbench::gAllocations.load();
    vm::Transform* given = giving ? Give(pool, kind) : pool.gunBloods[0].Get();
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    allocations += vmbench::gAllocations.load() - before;
    if (!given || !LevelPool::IsParked(*given)) {
      state.SkipWithError("the object did not come back");
      break;
    }
  }
  state.counters["allocations_per_request"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GiveAndReturn)->DenseRange(kBlood, kZombie + 1)->Unit(benchmark::kNanosecond);

// The request alone, refused: every object of the kind is away, so the scan runs its full length.
void BM_RefusedRequest(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  vm::Engine engine;
  vaultmire::GameLayers::Register(engine);
  auto& pool = *engine.scene().CreateObject("Pool").AddComponent<LevelPool>();
  pool.bulletLineEnemyTemplate = Load(engine, "BulletLineEnemy");
  engine.Step(1.0 / 60);
  for (int i = 0; i < 7; ++i) pool.GiveBulletLineEnemy({1, 1, 1}, {1, 0, 0, 0});
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) pool.GiveBulletLineEnemy({2, 2, 2}, {1, 0, 0, 0});
  state.counters["allocations_per_request"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefusedRequest)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
