// The player's gun on the shipped player, HUD and pool: the per-frame fire check and movement step,
// and a held assault-rifle burst of ten shots into walkers from the pool standing in front of the
// player (frames from the press to the tenth shot). Heap allocations are wanted at none per shot.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "bench/BulletAllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Rotation.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/player/MovementStick.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/LevelPool.h"

namespace {

using vaultmire::EnemyBehaviour;
using vaultmire::LevelPool;
using vaultmire::PlayerGuns;
using vmbench::Allocations;

const std::string kRange = R"({"scene": "bench", "objects": [
  {"template": "templates/level/Player.json"},
  {"template": "templates/level/Interface.json"},
  {"template": "templates/level/Pool.json"}, )" + vmbench::BenchWorld::GroundJson(400) + "]}";

struct Range : vmbench::BenchWorld {
  PlayerGuns* ps = nullptr;
  bool ok = false;

  Range() : BenchWorld(5) {
    auto spec = vm::SceneLoader::ParseSceneText(kRange, "bench.json", engine.templates());
    if (!spec) return;
    engine.scene().BeginBuild();
    if (!vm::SceneLoader::Build(*spec, engine.scene())) return;
    engine.scene().EndBuild();
    vm::SceneObject* player = engine.scene().Find("Player");
    ps = player->GetComponent<PlayerGuns>();
    ps->carriedGuns = {vaultmire::GunType::assaultRifle};
    player->GetComponent<vaultmire::PlayerHealth>()->maxHealth = 1e9f;  // struck all run long, never dies
    vm::VirtualInput::RegisterAxis("Horizontal");
    vm::VirtualInput::RegisterAxis("Vertical");
    Frames(10);
    ok = ps != nullptr;
  }
  // Walkers in a row a few metres ahead, sturdy enough to outlive every burst.
  void Enemies(int n) {
    LevelPool* pool = LevelPool::Instance();
    for (int i = 0; i < n; ++i) {
      vm::SceneObject* z = pool->GiveZombie({-1.0f + static_cast<float>(i), 0, 6}, vm::Euler(0, 180, 0), 0);
      if (!z) return;
      Start(*z->GetComponent<EnemyBehaviour>(), {.health = 1e6f, .speedMin = 0.5f, .speedMax = 0.5f});
    }
    // Sights on their chests, not over their shoulders.
    ps->transform().SetRotation(vm::Euler(4, 0, 0));
    Frames(2);
  }
};

void BM_FireCheckAndMoveStep(benchmark::State& state) {
  Range range;
  if (!range.ok) return state.SkipWithError("the range did not build");
  const bool walking = state.range(0) == 1;
  state.SetLabel(walking ? "walking" : "standing");
  vaultmire::MovementStick::deltaVec() = {0, walking ? 1.0f : 0.0f};
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = Allocations();
    range.ps->CheckIfFire();
    range.ps->MoveStep();
    allocations += Allocations() - before;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FireCheckAndMoveStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RifleBurstOfTen(benchmark::State& state) {
  Range range;
  if (!range.ok) return state.SkipWithError("the range did not build");
  range.Enemies(3);
  PlayerGuns& ps = *range.ps;
  auto burst = [&](long long& frames) {
    ps.StateOf(vaultmire::GunType::assaultRifle).clip = 50;
    const int start = ps.shotsFired;
    ps.SetButton(true);
    for (int n = 0; ps.shotsFired - start < 10 && n < 600; ++n) {
      range.Frames(1);
      ++frames;
    }
    ps.SetButton(false);
    return ps.shotsFired - start == 10;
  };
  long long warmFrames = 0;
  burst(warmFrames);  // pools of routines and effects grown
  range.Frames(20);
  long long allocations = 0, frames = 0;
  const int hitsBefore = ps.shotsHit;
  for (auto _ : state) {
    const long long before = Allocations();
    const bool fired = burst(frames);
    allocations += Allocations() - before;
    if (!fired) {
      state.SkipWithError("the burst did not fire ten shots");
      break;
    }
    state.PauseTiming();
    range.Frames(20);  // the last recoil and blood settle
    state.ResumeTiming();
  }
  const double shots = 10.0 * static_cast<double>(state.iterations());
  state.counters["allocations_per_shot"] = static_cast<double>(allocations) / shots;
  state.counters["frames_per_burst"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["hit_share"] = static_cast<double>(ps.shotsHit - hitsBefore) / shots;
}
BENCHMARK(BM_RifleBurstOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
