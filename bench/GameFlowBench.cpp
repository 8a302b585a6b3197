// The level-completed panel's stats labels: the five texts written into labels that already hold
// text, as RevealLevelCompleted fills them. Heap allocations per reveal are counted (none wanted
// beyond the labels' own storage, which is in place after the first fill).

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/StatsLabels.h"

namespace {

void BM_FillStatsLabels(benchmark::State& state) {
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  auto label = [&](const char* name) { return scene.CreateObject(name).AddComponent<vm::RichTextLabel>(); };
  const vaultmire::StatsLabels labels{label("timeN"), label("killsN"), label("shotsN"), label("headshotsN"),
                                      label("accuracyN")};
  vaultmire::LevelStats stats{612.5f, 1234, 98765, 321, 54321};
  vaultmire::FillStatsLabels(labels, stats);  // the labels' storage
  const long long before = vmbench::gAllocations.load();
  int i = 0;
  for (auto _ : state) {
    stats.seconds = static_cast<float>(i % 4000);
    stats.kills = i % 1000;
    stats.shotsHit = i % 500;
    vaultmire::FillStatsLabels(labels, stats);
    benchmark::DoNotOptimize(labels.time->text.data());
    ++i;
  }
  state.counters["allocs_per_reveal"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FillStatsLabels);

}  // namespace

BENCHMARK_MAIN();
