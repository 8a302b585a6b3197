// One frame of an arena with 40 hunting enemies from the shipped pool (five of each of the eight
// types, arriving over two seconds) closing in on a player who cannot die, round walls, along 36 nodes. Reported: microseconds
// per frame at the 50th and 99th percentile, and heap allocations per frame in steady play.
// Wanted: at most 500 µs at the 99th percentile (Release), no allocation.
// /0/10 and /0/80: the same hunt with 10 and 80 enemies, from a pool twice as deep; us_per_enemy
// compares them (wanted: at 80 within 15 % of that at 10).
// `HuntBench --positions=FRAMES [--forest] [--enemies=N]` plays the hunt for that many frames and
// prints where each enemy ends (in the scene's order), to compare two builds' movement.
// Last measured (Release, one window of nine runs each, this build and the one before the movers'
// closed-form sweeps taken in turn on a shared 15-core machine at load 40 to 50): /0/40 p50 306 µs,
// p99 480 µs (0.61 and 0.63 of before); /1/40 p50 655 µs, p99 1.0 ms (0.75, 0.85); per enemy 6.4 µs
// at 10 and 9.0 µs at 80 (1.40 times, against 1.83 before and the 1.15 wanted). Of the frame at 40:
// keeping the 240 posed limbs in step with Bullet 46 %, the movers 19 % (the gather 5 %, the sweeps
// 6 %; they were 49 %, Bullet's time of impact 28 % of it), Bullet's step 12 %.
// /1, the same hunt on the Forest's terrain among 200 trees (Release, one process, load 20 to 25):
// p99 709 to 852 µs flat, 962 to 1,125 µs in the Forest (+32 % to +54 %, against the 10 % wanted).
// Lines above the level middle no longer go to Bullet (the static line test reads height fields);
// what is left is the movers' sweeps and ground casts meeting the height field's triangles instead
// of one box (GJK against btTriangleShape leads the profile).
// With loose broadphase boxes for kinematic objects (Release, one window, a machine under heavy
// load, A/B in turn): p50 0.7 to 0.9 of what it was; the movers' sweeps lead the profile.
// Both together (Release, three rounds in turn with the build before either, load 30 to 50): /0/40
// p50 201 to 370 µs, p99 311 to 811 µs (from 611 to 660 and 732 to 1,247); /1/40 p99 701 to 851 µs
// (from 1,227 to 2,278); per enemy at 80 1.37 to 1.53 times that at 10 (from 1.63 to 2.44).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/pools/LevelPool.h"

namespace {

using vaultmire::LevelPool;

constexpr int kTypes = 8;
constexpr int kWave = 40;  // five of each type

// The pool's enemy templates; for the crowd's sizes other than the wave of 40, each listed twice (the
// pool keeps seven a type), so 10 and 80 hunt beside the same pool.
std::string PoolJson(int enemies) {
  if (enemies == kWave) return R"({"template": "templates/level/Pool.json"})";
  const char* kinds[kTypes] = {"Zombie0_Walker", "Zombie1_Runner", "Zombie2_Crawler", "Zombie3_Brute",
                               "Zombie4_Fat",    "Zombie5_Soldier", "Zombie6_Screamer", "Zombie7_Boss"};
  std::string list;
  for (int i = 0; i < 2 * kTypes; ++i)
    list += std::string(i ? ", " : "") + "\"templates/enemies/" + kinds[i % kTypes] + ".json\"";
  return R"({"template": "templates/level/Pool.json", "overrides": {"": {"LevelPool": {"enemyTemplates": [)" + list +
         "]}}}}";
}

// On the flat slab, or in the Forest: terrain under the same walls and nodes, and 200 trees.
std::string ArenaText(bool forest, int enemies) {
  std::string objects = R"(
    {"template": "templates/level/GameManager.json", "overrides": {"": {"AttackTargets": {"targets": ["Player"]}}}},
    {"template": "templates/level/Player.json", "overrides": {"": {"PlayerHealth": {"maxHealth": 1e12}}}}, )" +
                        PoolJson(enemies) + ", " +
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

// The i-th of `enemies`, with the spawner's calls; on a circle 30 m out. Past the pool's seven of a
// type, the second listing of that type.
void Spawn(int i, int enemies) {
  LevelPool* pool = LevelPool::Instance();
  if (!pool) return;
  const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(enemies);
  const int type = i % kTypes + (enemies != kWave && i >= enemies / 2 ? kTypes : 0);
  vm::SceneObject* enemy = pool->GiveZombie({30 * std::cos(a), 0.1f, 30 * std::sin(a)}, {1, 0, 0, 0}, type);
  auto* ai = enemy ? enemy->GetComponent<vaultmire::EnemyBehaviour>() : nullptr;
  if (!ai) return;
  vmbench::BenchWorld::Start(
      *ai, {.panicMax = 1.5f, .sightMinSqr = 400, .idleMin = 1, .idleMax = 3, .speedMin = 1.5f, .speedMax = 2.5f});
  ai->SetFollowPlayer(1);
}

// The arena loaded, the wave arrived over two seconds (as a level's spawn delays spread it, not in
// one frame) and under way for two more, paths planned. Returns how many hunt, or -1.
int StartHunt(vmbench::BenchWorld& world, bool forest, int enemies) {
  const std::string file = "vaultmire_hunt_bench_" + std::to_string(getpid()) + ".json";
  if (!world.LoadScene(ArenaText(forest, enemies), file)) return -1;
  world.Frames(3);  // the pool fills, its enemies park
  const int framesApart = std::max(1, 3 * kWave / enemies);
  for (int i = 0; i < enemies; ++i) {
    Spawn(i, enemies);
    world.Frames(framesApart);
  }
  int hunting = 0;
  for (auto* ai : world.engine.scene().FindComponents<vaultmire::EnemyBehaviour>(false))
    hunting += ai->followingPlayer ? 1 : 0;
  world.Frames(120);
  return hunting;
}

void BM_HuntingFrame(benchmark::State& state) {
  vmbench::BenchWorld world(5);
  vm::Engine& engine = world.engine;
  const int enemies = static_cast<int>(state.range(1));
  const int hunting = StartHunt(world, state.range(0) == 1, enemies);
  if (hunting < 0) {
    state.SkipWithError("the arena did not load");
    return;
  }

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
  state.counters["us_per_enemy"] = at(0.50) / enemies;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
// /0 on the flat slab, /1 in the Forest; then the number of enemies.
BENCHMARK(BM_HuntingFrame)
    ->Args({0, kWave})
    ->Args({1, kWave})
    ->Args({0, 10})
    ->Args({0, 80})
    ->Unit(benchmark::kMicrosecond);

// Plays the hunt for `frames` frames and prints each enemy's name and position, one a line.
int PrintPositions(int frames, bool forest, int enemies) {
  vmbench::BenchWorld world(5);
  if (StartHunt(world, forest, enemies) < 0) return 1;
  world.Frames(frames);
  int i = 0;
  for (auto* ai : world.engine.scene().FindComponents<vaultmire::EnemyBehaviour>(false)) {
    const vm::Vector3 p = ai->transform().position();
    std::printf("%d %s %.6f %.6f %.6f\n", i++, ai->object().name().c_str(), p.x, p.y, p.z);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = -1, enemies = kWave;
  bool forest = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--positions=", 12) == 0) frames = std::atoi(argv[i] + 12);
    if (std::strncmp(argv[i], "--enemies=", 10) == 0) enemies = std::max(1, std::atoi(argv[i] + 10));
    if (std::strcmp(argv[i], "--forest") == 0) forest = true;
  }
  if (frames >= 0) return PrintPositions(frames, forest, enemies);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
