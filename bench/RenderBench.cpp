// Drawing the test arena's kind of level offscreen at 1280x720: the player, the full HUD and 56
// enemies from the shipped pool (seven of each of the eight types) standing in a fan in front of
// the camera. Reported: milliseconds per whole frame (engine step, drawing and waiting for the
// software rasteriser to finish), with its parts "step_ms" and "submit_ms" (the renderer's calls)
// and the scene's triangles. Wanted: a whole frame within 16.7 ms (Release).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/pools/LevelPool.h"
#include "render/OffscreenCapture.h"

namespace {

constexpr int kEnemies = 56;

const char* kArena = R"({"scene": "render bench", "objects": [
  {"template": "templates/level/GameManager.json", "overrides": {"": {"AttackTargets": {"targets": ["Player"]}}}},
  {"template": "templates/level/Player.json", "overrides": {"": {"PlayerHealth": {"maxHealth": 1e12}}}},
  {"template": "templates/level/Interface.json"},
  {"template": "templates/level/Pool.json"},
  {"name": "Ground", "layer": 16, "scale": [160, 1, 160], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "primitive:plane", "color": [0.3, 0.45, 0.25]}}]},
  {"name": "Ground collider", "layer": 16, "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [160, 1, 160]}}]},
  {"name": "Wall", "layer": 16, "position": [0, 1.5, 30], "scale": [30, 3, 1], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "primitive:box", "color": [0.5, 0.5, 0.5]}}]}
]})";

struct Arena : vmbench::BenchWorld {
  Arena() : BenchWorld(3) {}
  vm::render::OffscreenCapture capture;
  int enemies = 0;
  bool ready = false;
};

// Rows of enemies 6 to 20 m ahead, facing the player, so all of them are in view.
void Populate(Arena& arena) {
  auto* pool = vaultmire::LevelPool::Instance();
  for (int i = 0; pool && i < kEnemies; ++i) {
    const float row = static_cast<float>(i / 14), column = static_cast<float>(i % 14) - 6.5f;
    const vm::Vector3 at{column * 1.3f, 0.05f, 6 + row * 4};
    vm::SceneObject* enemy = pool->GiveZombie(at, vm::Quaternion(vm::Vector3(0, 3.14159f, 0)), i % 8);
    auto* ai = enemy ? enemy->GetComponent<vaultmire::EnemyBehaviour>() : nullptr;
    if (!ai) continue;
    // Started as the spawner starts them, walking slowly so they stay in view.
    ai->SetHealth(1);
    ai->OnCreate(0.2f, 0);
    ++arena.enemies;
  }
}

Arena& Shared(benchmark::State& state) {
  static Arena* arena = [] {
    vm::Application::SetScreen(1280, 720, 267);
    auto* a = new Arena;
    std::string error;
    if (!a->capture.Init(1280, 720, &error)) return a;
    if (!a->LoadScene(kArena, "vaultmire_render_bench.json")) return a;
    a->Frames(1);
    Populate(*a);
    // Warm up: the software rasteriser compiles its shader variants on first use.
    for (int i = 0; i < 10; ++i) {
      a->Frames(1);
      a->capture.Draw(a->engine);
      vm::render::OffscreenCapture::Finish();
    }
    a->ready = true;
    return a;
  }();
  if (!arena->ready) state.SkipWithError("no offscreen context or the arena did not load");
  return *arena;
}

// One frame as the window runs it: the engine step, the renderer's calls, then waiting for the
// rasteriser. The iteration time is the whole frame; "submit_ms" and "step_ms" are its parts.
void BM_Frame(benchmark::State& state) {
  Arena& arena = Shared(state);
  if (!arena.ready) return;
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  double submit = 0, step = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    arena.engine.Step(1.0 / 60);
    const auto t1 = Clock::now();
    arena.capture.Draw(arena.engine);
    const auto t2 = Clock::now();
    vm::render::OffscreenCapture::Finish();
    const auto t3 = Clock::now();
    step += ms(t1 - t0);
    submit += ms(t2 - t1);
    state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["step_ms"] = step / n;
  state.counters["submit_ms"] = submit / n;
  state.counters["triangles"] = static_cast<double>(arena.engine.frameStats().triangles);
  state.counters["enemies"] = arena.enemies;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
