// Loading a scene file of 2,000 objects: reading the JSON into a spec, and building it into objects;
// and reading one very wide array.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Log.h"

namespace {

// 200 groups of ten: a parent with nine children carrying poses, tags and layers, like a level's
// spawn points and navigation nodes.
std::string MakeScene(int groups) {
  std::string json = R"({"scene": "bench", "objects": [)";
  for (int g = 0; g < groups; ++g) {
    if (g) json += ',';
    json += R"({"name": "Group )" + std::to_string(g) + R"(", "position": [)" + std::to_string(g) + R"(, 0, 3], "children": [)";
    for (int c = 0; c < 9; ++c) {
      if (c) json += ',';
      json += R"({"name": "node )" + std::to_string(c) + R"(", "tag": "node", "layer": 16, "position": [)" +
              std::to_string(c) + ".5, 0.25, " + std::to_string(g % 7) + R"(], "rotation": [0, )" +
              std::to_string(c * 40) + R"(, 0]})";
    }
    json += "]}";
  }
  return json + "]}";
}

void BM_ParseScene2000(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  vm::Engine engine;
  const std::string json = MakeScene(200);
  for (auto _ : state) {
    auto spec = vm::SceneLoader::ParseSceneText(json, "bench.json", engine.templates());
    if (!spec) state.SkipWithError(spec.error().c_str());
    benchmark::DoNotOptimize(spec);
  }
}
BENCHMARK(BM_ParseScene2000)->Unit(benchmark::kMillisecond);

// One array of many small objects: the reading time must grow with the file, not with its square.
void BM_ParseWideArray(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  vm::Engine engine;
  std::string json = R"({"scene": "wide", "objects": [)";
  for (int i = 0; i < state.range(0); ++i) json += std::string(i ? "," : "") + R"({"name": "n)" + std::to_string(i) + R"("})";
  json += "]}";
  for (auto _ : state) {
    auto spec = vm::SceneLoader::ParseSceneText(json, "wide.json", engine.templates());
    if (!spec) state.SkipWithError(spec.error().c_str());
    benchmark::DoNotOptimize(spec);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseWideArray)->RangeMultiplier(4)->Range(10'000, 160'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadScene2000(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  vm::Engine engine;
  const std::string json = MakeScene(200);
  for (auto _ : state) {
    auto spec = vm::SceneLoader::ParseSceneText(json, "bench.json", engine.templates());
    if (!spec) {
      state.SkipWithError(spec.error().c_str());
      break;
    }
    engine.scene().BeginBuild();
    if (vm::Status built = vm::SceneLoader::Build(*spec, engine.scene()); !built) {
      state.SkipWithError(built.error().c_str());
      break;
    }
    engine.scene().EndBuild();
    state.PauseTiming();
    engine.scene().DestroyAll(true);
    state.ResumeTiming();
  }
  state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
