// One analytics event with a few values: formatted, appended to the data folder's file and flushed,
// and heard by a sink. Events are sent at game moments, not every frame, so the figure is a budget
// check rather than a frame cost.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/services/Analytics.h"

namespace {

struct CountingSink : vm::AnalyticsSink {
  void OnEvent(const vm::AnalyticsEvent&) override { ++heard; }
  long long heard = 0;
};

void BM_SendEvent(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  std::string folder = (std::filesystem::temp_directory_path() / "vaultmire-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  vm::DataDir::SetRoot(folder);
  {
    vm::Engine engine;
    auto& analytics = engine.GetOrCreateModule<vm::Analytics>();
    CountingSink sink;
    analytics.AddSink(sink);
    const vm::AnalyticsValues values{{"level", 7}, {"world", "city"}, {"accuracy", 0.42}, {"perfect", false}};
    for (auto _ : state) benchmark::DoNotOptimize(analytics.SendEvent("level_won", values));
    state.SetItemsProcessed(sink.heard);
  }
  vm::DataDir::ResetForTests();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SendEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
