// One frame of an arena with 40 hunting enemies from the shipped pool (five of each of the eight
// types, arriving over two seconds) closing in on a player who cannot die, round walls, along 36 nodes. Reported: microseconds
// per frame at the 50th and 99th percentile, and heap allocations per frame in steady play.
// Wanted: at most 500 µs at the 99th percentile (Release), no allocation.
// Last measured (Release, medians of five on a shared 15-core machine): p50 730 µs, p99 1.1 ms, 0.01
// allocations per frame; most of it the movers' sweeps (Bullet's broadphase walk and the ground casts)
// and keeping the 240 posed limbs in step with Bullet.
// /1, the same hunt on the Forest's terrain among 200 trees (Release, one process, load 20 to 25):
// p99 709 to 852 µs flat, 962 to 1,125 µs in the Forest (+32 % to +54 %, against the 10 % wanted).
// Lines above the level middle no longer go to Bullet (the static line test reads height fields);
// what is left is the movers' sweeps and ground casts meeting the height field's triangles instead
// of one box (GJK against btTriangleShape leads the profile).
// With loose broadphase boxes for kinematic objects (Release, one window, a machine under heavy
// load, A/B in turn): p50 0.7 to 0.9 of what it was; the movers' sweeps lead the profile.
// /10 and /80 (BM_HuntingCrowd): the cost per enemy at 10 and 80, pool grown past its seven a type.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/pools/LevelPool.h"

namespace {

using vaultmire::LevelPool;

constexpr int kTypes = 8;
constexpr int kPerType = 5;

// On the flat slab, or in the Forest: terrain under the same walls and nodes, and 200 trees.
std::string ArenaText(bool forest) {
  std::string objects = R"(
    {"template": "templates/level/GameManager.json", "overrides": {"": {"AttackTargets": {"targets": ["Player"]}}}},
    {"template": "templates/level/Player.json", "overrides": {"": {"PlayerHealth": {"maxHealth": 1e12}}}},
    {"template": "templates/level/Pool.json"}, )" +
                        (forest ? vmbench::BenchWorld::ForestJson(200) : vmbench::BenchWorld::GroundJson(160));
  // Four walls boxing the player in with gaps at the corners, and a ring of nodes round them.
  const char* walls[] = {"[0, 1.5, 12], [18, 3, 1]", "[0, 1.5, -12], [18, 3, 1]", "[12, 1.5, 0], [1, 3, 18]",
                         "[-12, 1.5, 0], [1, 3, 18]"};
  for (const char* w : walls) {
    const std::string s(w);
    const auto split = s.find("], [");
    objects += R"(, {"name": "Wall", "layer": 16, "position": )" + s.substr(0, split + 1) +
               R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + s.substr(split + 2) + "}}]}";
  }
  for (int ring = 0; ring < 3; ++ring)
    for (int i = 0; i < 12; ++i) {
      const float radius = 8.0f + 8.0f * static_cast<float>(ring);
      const float a = static_cast<float>(i) * 0.5236f + 0.26f * static_cast<float>(ring);
      objects += R"(, {"name": "node", "tag": "node", "position": [)" + std::to_string(radius * std::cos(a)) + ", 0.4, " +
                 std::to_string(radius * std::sin(a)) + "]}";
    }
  return R"({"scene": "hunt", "objects": [)" + objects + "]}";
}

// Copies beyond the pool's own seven of each type, parked and flagged free as the pool's are, so a
// crowd larger than a level's can be measured.
void GrowPool(int perType) {
  LevelPool* pool = LevelPool::Instance();
  if (!pool) return;
  for (std::size_t type = 0; type < pool->zombieLists.size(); ++type)
    while (static_cast<int>(pool->zombieLists[type].size()) < perType) {
      vm::SceneObject* copy = vm::CreateFrom(*pool->enemyTemplates[type], LevelPool::poolLoc, {1, 0, 0, 0});
      if (!copy) return;
      copy->transform().SetParent(&pool->transform());
      LevelPool::Park(copy->transform());
      pool->zombieLists[type].emplace_back(&copy->transform());
      pool->zombieLists[type].free.push_back(1);
    }
}

// The i-th of `count`, with the spawner's calls; on a circle 30 m out.
void Spawn(int i, int count) {
  LevelPool* pool = LevelPool::Instance();
  if (!pool) return;
  const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(count);
  vm::SceneObject* enemy = pool->GiveZombie({30 * std::cos(a), 0.1f, 30 * std::sin(a)}, {1, 0, 0, 0}, i % kTypes);
  auto* ai = enemy ? enemy->GetComponent<vaultmire::EnemyBehaviour>() : nullptr;
  if (!ai) return;
  vmbench::BenchWorld::Start(
      *ai, {.panicMax = 1.5f, .sightMinSqr = 400, .idleMin = 1, .idleMax = 3, .speedMin = 1.5f, .speedMax = 2.5f});
  ai->SetFollowPlayer(1);
}

// The hunt with `count` enemies, on the flat slab or in the Forest.
void HuntingFrames(benchmark::State& state, bool forest, int count) {
  vmbench::BenchWorld world(5);
  vm::Engine& engine = world.engine;
  if (!world.LoadScene(ArenaText(forest), "vaultmire_hunt_bench.json")) {
    state.SkipWithError("the arena did not load");
    return;
  }
  world.Frames(3);  // the pool fills, its enemies park
  GrowPool((count + kTypes - 1) / kTypes);
  world.Frames(3);
  // A wave arrives over two seconds, as a level's spawn delays spread it, not in one frame.
  for (int i = 0; i < count; ++i) {
    Spawn(i, count);
    world.Frames(count > 40 ? 1 : 3);
  }
  int hunting = 0;
  for (auto* ai : engine.scene().FindComponents<vaultmire::EnemyBehaviour>(false)) hunting += ai->followingPlayer ? 1 : 0;
  world.Frames(120);  // under way, paths planned

  std::vector<double> micros;
  micros.reserve(1 << 16);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = vmbench::gAllocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Step(1.0 / 60);
    const auto t1 = std::chrono::steady_clock::now();
    allocations += vmbench::gAllocations.load() - before;
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["hunting"] = hunting;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["p50_us_per_enemy"] = at(0.50) / count;
}

void BM_HuntingFrame(benchmark::State& state) { HuntingFrames(state, state.range(0) == 1, kTypes * kPerType); }
// /0 on the flat slab, /1 in the Forest.
BENCHMARK(BM_HuntingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The flat hunt's cost per enemy as the crowd grows: the aim is as much per enemy at 80 as at 10.
void BM_HuntingCrowd(benchmark::State& state) { HuntingFrames(state, false, static_cast<int>(state.range(0))); }
BENCHMARK(BM_HuntingCrowd)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
