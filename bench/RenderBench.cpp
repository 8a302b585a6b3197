// Drawing the test arena's kind of level offscreen at 1280x720: the player, the full HUD and 56
// enemies from the shipped pool (seven of each of the eight types) standing in a fan in front of
// the camera. Reported: milliseconds per frame for draw submission alone (the renderer's calls,
// not waiting for the software rasteriser) and for the whole frame (engine step, drawing and
// waiting for it to finish). Wanted: a whole frame within 16.7 ms (Release).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "game/ai/AIScript.h"
#include "game/pools/ObjectPoolController.h"
#include "render/OffscreenCapture.h"

namespace {

constexpr int kEnemies = 56;

const char* kArena = R"({"scene": "render bench", "objects": [
  {"template": "templates/level/GameManager.json", "overrides": {"": {"CivilianMngr": {"_targets": ["Player"]}}}},
  {"template": "templates/level/Player.json", "overrides": {"": {"PlayerManager": {"max_health": 1e12}}}},
  {"template": "templates/level/Interface.json"},
  {"template": "templates/level/Pool.json"},
  {"name": "Ground", "layer": 16, "scale": [160, 1, 160], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "primitive:plane", "color": [0.3, 0.45, 0.25]}}]},
  {"name": "Wall", "layer": 16, "position": [0, 1.5, 30], "scale": [30, 3, 1], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "primitive:box", "color": [0.5, 0.5, 0.5]}}]}
]})";

struct Arena {
  vm::Engine engine;
  vm::render::OffscreenCapture capture;
  int enemies = 0;
  bool ready = false;
};

// Rows of enemies 6 to 20 m ahead, facing the player, so all of them are in view.
void Populate(Arena& arena) {
  auto* pool = vaultmire::ObjectPoolController::Instance();
  for (int i = 0; pool && i < kEnemies; ++i) {
    const float row = static_cast<float>(i / 14), column = static_cast<float>(i % 14) - 6.5f;
    const vm::Vector3 at{column * 1.3f, 0.05f, 6 + row * 4};
    vm::SceneObject* enemy = pool->GiveZombie(at, vm::Quaternion(vm::Vector3(0, 3.14159f, 0)), i % 8);
    auto* ai = enemy ? enemy->GetComponent<vaultmire::AIScript>() : nullptr;
    if (!ai) continue;
    // Started as the spawner starts them, walking slowly so they stay in view.
    ai->SetHealth(1);
    ai->OnCreate(0.2f, 0);
    ++arena.enemies;
  }
}

Arena& Shared(benchmark::State& state) {
  static Arena* arena = [] {
    vm::Log::SetEchoToStderr(false);
    vm::Random::Seed(3);
    vm::Application::SetScreen(1280, 720, 267);
    auto* a = new Arena;
    std::string error;
    if (!a->capture.Init(1280, 720, &error)) return a;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vaultmire_render_bench.json";
    std::ofstream(file) << kArena;
    if (!a->engine.scenes().LoadSceneNow(file.string()).ok()) return a;
    a->engine.Step(1.0 / 60);
    Populate(*a);
    a->ready = true;
    return a;
  }();
  if (!arena->ready) state.SkipWithError("no offscreen context or the arena did not load");
  return *arena;
}

void BM_DrawSubmission(benchmark::State& state) {
  Arena& arena = Shared(state);
  if (!arena.ready) return;
  for (auto _ : state) {
    arena.capture.Draw(arena.engine);
    state.PauseTiming();
    vm::render::OffscreenCapture::Finish();
    state.ResumeTiming();
  }
  state.counters["enemies"] = arena.enemies;
}
BENCHMARK(BM_DrawSubmission)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeFrame(benchmark::State& state) {
  Arena& arena = Shared(state);
  if (!arena.ready) return;
  for (auto _ : state) {
    arena.engine.Step(1.0 / 60);
    arena.capture.Draw(arena.engine);
    vm::render::OffscreenCapture::Finish();
  }
  state.counters["enemies"] = arena.enemies;
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
