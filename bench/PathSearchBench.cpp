// The enemy path search on an arena of 150 nodes and 40 walls, 10,000 seeded random queries: line
// casts made during the search against the fast form (node-to-node sight cast once for the level, and
// the lines from the eyes and to the target tested against the level's static boxes, cast only where
// the boxes cannot settle them), in one run. Both must give the same paths; mismatches are counted
// and must stay 0. Also the heap allocations of the fast searches (wanted: 0).
//
// Reports cast_ms_per_10k, once_ms_per_10k and their ratio. Wanted: the fast form at least 10 times
// faster. Compare medians of --benchmark_repetitions=5 taken in one run window: the machine is shared.
// Measured (Release, Debian's debug build of Google Benchmark, 15 cores, load 6 to 8), medians of two
// runs each, taken in one window:
//   before the static boxes: cast 1,011 to 1,029 ms, fast 269 ms, ratio 3.8
//   after:                   cast 1,010 to 1,024 ms, fast  57 ms, ratio 17.5 to 17.8
// The level's node-to-node table, built outside the timing, went from about 3.5 ms to 0.75 ms.
//
// The second benchmark holds the fast form beside Detour's findPath on a navigation mesh Recast builds
// from the same ground and walls (261 polygons, corridors of 13 on average), over the same queries,
// the three taking turns over blocks of 250 queries and each timed by this thread's processor time.
// Reports once_us (ours), findpath_us (findPath alone, both ends already on the mesh), detour_us (both
// ends put on the mesh, then findPath) and the ratios. Wanted: once_vs_findpath at most 1.
// Measured (Release, load 30 to 50, one window, the two builds taking turns, medians of 7 runs each):
//   before the grid and the waiting seeds: ours 6.19 us, findPath 4.51 us, 1.37x (Detour whole 0.99x)
//   after:                                 ours 3.64 us, findPath 3.96 us, 0.91x (Detour whole 0.68x)
//   (the ratios' spread: 1.19 to 1.44 before, 0.88 to 0.97 after)
// Where the fast form's time goes now (perf): sight lines about a third (11 a search: 2.8 from the
// eyes to pick the first seed, 4.6 from the eyes to seeds the search meets, 3.7 to the target; about
// 90 ns each through the grid, Bullet's casts for the 1 % that graze a wall), reading the 150 nodes
// and listing those in range a quarter, the expansions' neighbour lists most of the rest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "bench/DetourPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticLineCast.h"
#include "game/ai/NodePathSearch.h"
#include "game/core/GameLayers.h"

namespace {

using vaultmire::NodePathSearch;

struct Query {
  vm::Vector3 from;
  vm::Vector3 to;
};

struct Arena : vmbench::BenchWorld {
  Arena() : BenchWorld(5) {
    vm::Scene& scene = engine.scene();
    Ground(200);
    for (int i = 0; i < 40; ++i) {
      vm::SceneObject& o = scene.CreateObject("wall");
      o.SetLayer(vaultmire::GameLayers::kScenery);
      o.transform().SetPosition({vm::Random::Range(-70.0f, 70.0f), 2, vm::Random::Range(-70.0f, 70.0f)});
      const bool alongX = vm::Random::Range(0, 2) == 0;
      auto& box = *o.AddComponent<vm::BoxCollider>();
      box.size = {alongX ? vm::Random::Range(6.0f, 20.0f) : 1.0f, 4, alongX ? 1.0f : vm::Random::Range(6.0f, 20.0f)};
      walls.push_back({o.transform().position(), box.size});
    }
    for (int i = 0; i < 150; ++i) {
      vm::SceneObject& o = scene.CreateObject("node" + std::to_string(i));
      o.SetTag("node");
      o.transform().SetPosition({vm::Random::Range(-75.0f, 75.0f), 1, vm::Random::Range(-75.0f, 75.0f)});
    }
    casting = Make(false);
    once = Make(true);
    target = &scene.CreateObject("target").transform();
    for (int i = 0; i < 10000; ++i)
      queries.push_back({{vm::Random::Range(-75.0f, 75.0f), 0, vm::Random::Range(-75.0f, 75.0f)},
                         {vm::Random::Range(-75.0f, 75.0f), 1, vm::Random::Range(-75.0f, 75.0f)}});
    engine.Step(0.02);
    // The level-load cast happens at the first search, outside the timing.
    once->ExecuteAstar(target);
    for (const Query& q : queries) {
      const auto* path = Search(*casting, q);
      expected.push_back(path ? std::optional<NodePathSearch::Path>(*path) : std::nullopt);
    }
  }

  // The fast form's searches that differ from the casting form's.
  long long Mismatches() {
    long long count = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
      const auto* path = Search(*once, queries[i]);
      count += (path != nullptr) != expected[i].has_value() || (path && *path != *expected[i]);
    }
    return count;
  }

  NodePathSearch* Make(bool sightOnce) {
    auto* astar = engine.scene().CreateObject("enemy").AddComponent<NodePathSearch>();
    astar->sightMask = 1 << vaultmire::GameLayers::kScenery;
    astar->SetStaticVisibility(sightOnce);
    return astar;
  }

  const NodePathSearch::Path* Search(NodePathSearch& astar, const Query& q) {
    astar.transform().SetPosition(q.from);
    target->SetPosition(q.to);
    return astar.ExecuteAstar(target);
  }

  NodePathSearch* casting = nullptr;
  NodePathSearch* once = nullptr;
  vm::Transform* target = nullptr;
  std::vector<Query> queries;
  std::vector<vmbench::DetourPaths::Box> walls;
  std::vector<std::optional<NodePathSearch::Path>> expected;  // the casting form's answers
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// This thread's processor time in seconds: on a shared machine, the time the others take the
// processor away is not counted against whichever form was running.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_PathSearch_CastDuringSearchVsSightCastOnce(benchmark::State& state) {
  Arena& arena = TheArena();
  std::vector<NodePathSearch::Path> expected(arena.queries.size());
  std::vector<char> expectedFound(arena.queries.size());
  double castSeconds = 0, onceSeconds = 0;
  long long mismatches = 0, found = 0, onceAllocations = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < arena.queries.size(); ++i) {
      const auto* path = arena.Search(*arena.casting, arena.queries[i]);
      expectedFound[i] = path != nullptr;
      if (path) expected[i] = *path;  // copies sit outside the other timing only
    }
    castSeconds += Seconds(std::chrono::steady_clock::now() - start);

    mismatches = 0;
    found = 0;
    double onceRun = 0;
    const long long before = vmbench::gAllocations.load();
    for (std::size_t i = 0; i < arena.queries.size(); ++i) {
      start = std::chrono::steady_clock::now();
      const auto* path = arena.Search(*arena.once, arena.queries[i]);
      onceRun += Seconds(std::chrono::steady_clock::now() - start);
      found += path != nullptr;
      if ((path != nullptr) != (expectedFound[i] != 0) || (path && *path != expected[i])) ++mismatches;
    }
    onceAllocations = vmbench::gAllocations.load() - before;
    onceSeconds += onceRun;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cast_ms_per_10k"] = castSeconds / runs * 1e3;
  state.counters["once_ms_per_10k"] = onceSeconds / runs * 1e3;
  state.counters["ratio"] = onceSeconds > 0 ? castSeconds / onceSeconds : 0;
  state.counters["mismatches"] = static_cast<double>(mismatches);
  state.counters["paths_found"] = static_cast<double>(found);
  state.counters["allocs_per_search"] = static_cast<double>(onceAllocations) / arena.queries.size();
}
BENCHMARK(BM_PathSearch_CastDuringSearchVsSightCastOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fast form against Detour's findPath on a navigation mesh Recast builds from the same ground and
// walls, over the same queries: each of Detour's queries puts both ends on the mesh (findNearestPoly)
// and finds the corridor; findpath_us is the corridor search alone, between polygons found before.
void BM_PathSearch_SightCastOnceVsDetour(benchmark::State& state) {
  Arena& arena = TheArena();
  static vmbench::DetourPaths detour(200, arena.walls);
  struct Ends {
    dtPolyRef first = 0, last = 0;
    vm::Vector3 start, end;
  };
  std::vector<Ends> ends;
  for (const Query& q : arena.queries) {
    Ends e;
    e.first = detour.Nearest(q.from, &e.start);
    e.last = detour.Nearest(q.to, &e.end);
    ends.push_back(e);
  }
  double onceSeconds = 0, detourSeconds = 0, findPathSeconds = 0;
  long long found = 0, detourFound = 0, corridor = 0;
  // The three take turns over blocks of the queries, so a change in the machine's speed falls on
  // all three alike.
  constexpr std::size_t kBlock = 250;
  for (auto _ : state) {
    found = detourFound = corridor = 0;
    for (std::size_t begin = 0; begin < arena.queries.size(); begin += kBlock) {
      const std::size_t end = std::min(begin + kBlock, arena.queries.size());
      double start = ThreadSeconds();
      for (std::size_t i = begin; i < end; ++i) found += arena.Search(*arena.once, arena.queries[i]) != nullptr;
      onceSeconds += ThreadSeconds() - start;

      start = ThreadSeconds();
      for (std::size_t i = begin; i < end; ++i)
        detourFound += detour.Find(arena.queries[i].from, arena.queries[i].to) > 0;
      detourSeconds += ThreadSeconds() - start;

      start = ThreadSeconds();
      for (std::size_t i = begin; i < end; ++i)
        if (ends[i].first && ends[i].last) corridor += detour.FindBetween(ends[i].first, ends[i].last, ends[i].start, ends[i].end);
      findPathSeconds += ThreadSeconds() - start;
    }
  }
  const double queries = static_cast<double>(state.iterations()) * static_cast<double>(arena.queries.size());
  state.counters["once_us"] = onceSeconds / queries * 1e6;
  state.counters["detour_us"] = detourSeconds / queries * 1e6;
  state.counters["findpath_us"] = findPathSeconds / queries * 1e6;
  state.counters["once_vs_detour"] = detourSeconds > 0 ? onceSeconds / detourSeconds : 0;
  state.counters["once_vs_findpath"] = findPathSeconds > 0 ? onceSeconds / findPathSeconds : 0;
  state.counters["paths_found"] = static_cast<double>(found);
  state.counters["detour_paths_found"] = static_cast<double>(detourFound);
  state.counters["detour_polygons"] = detour.polygons();
  state.counters["detour_corridor_polys"] = static_cast<double>(corridor) / static_cast<double>(arena.queries.size());
  state.counters["mismatches"] = static_cast<double>(arena.Mismatches());
}
BENCHMARK(BM_PathSearch_SightCastOnceVsDetour)->Iterations(5)->Unit(benchmark::kMillisecond);

// One sight line's test against the arena's static boxes: through the grid cells it passes over
// against the pass over every box, for lines of up to 20 m from eye height (as from the eyes to a
// node) and lines across the arena (as from a node to the target). Both give the same answers; the
// few that graze a wall are cast by Bullet in both.
void BM_StaticLines_GridVsEveryBox(benchmark::State& state) {
  Arena& arena = TheArena();
  const bool across = state.range(0) != 0, everyBox = state.range(1) != 0;
  vm::StaticLineCast cast(vm::LayerMask(1u << vaultmire::GameLayers::kScenery));
  std::vector<Query> lines;
  for (int i = 0; i < 10000; ++i) {
    const vm::Vector3 eye(vm::Random::Range(-75.0f, 75.0f), 1.5f, vm::Random::Range(-75.0f, 75.0f));
    const vm::Vector3 near = eye + vm::Vector3(vm::Random::Range(-20.0f, 20.0f), -0.5f, vm::Random::Range(-20.0f, 20.0f));
    lines.push_back({eye, across ? vm::Vector3(vm::Random::Range(-75.0f, 75.0f), 1, vm::Random::Range(-75.0f, 75.0f)) : near});
  }
  vm::PhysicsWorld& world = vm::PhysicsWorld::Of(arena.engine);
  long long blocked = 0;
  for (auto _ : state)
    for (const Query& line : lines)
      blocked += (everyBox ? cast.DecideAgainstEveryBox(line.from, line.to) : cast.Decide(world, line.from, line.to)) ==
                 vm::StaticLineCast::Answer::kBlocked;
  state.counters["ns_per_line"] = benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["blocked_share"] = static_cast<double>(blocked) / static_cast<double>(state.iterations() * lines.size());
}
BENCHMARK(BM_StaticLines_GridVsEveryBox)->ArgNames({"across", "every_box"})->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
