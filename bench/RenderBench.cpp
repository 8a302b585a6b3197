// Drawing the test arena's kind of level offscreen at 1280x720: the player, the full HUD and 56
// enemies from the shipped pool (seven of each of the eight types) standing in a fan in front of
// the camera. Reported: milliseconds per whole frame (engine step, drawing and waiting for the
// software rasteriser to finish), with its parts "step_ms" and "submit_ms" (the renderer's calls)
// and the scene's triangles. Wanted: a whole frame within 16.7 ms (Release). BM_FindDrawables
// times only the finding of what to draw, the old way and the new, in one process.
//
// Measured (Release, Debian's debug build of Google Benchmark, LP_NUM_THREADS=8, 15 cores shared
// with other builds at load 36 to 55), before and after the renderer stopped casting every live
// component (1,946 here) to find what to draw, found uniforms once at link and kept GL names in
// GlObject; the two builds run alternately, 20 runs each of five repetitions, medians of the
// runs' medians:
//   submit_ms   before 4.40, after 4.02: ratio 0.91 (median of the paired ratios 0.87)
//   whole frame before 15.1 ms, after 15.0 ms: ratio 0.99 (the rasteriser's share dominates)
//   step_ms     before 0.72, after 0.74: ratio 1.02 (unchanged, noise)
//   BM_FindDrawables (three runs): casting 109 to 162 us, the lists 0.33 to 0.42 us
//
// BM_Frame/1 is the Forest: terrain, 200 kit trees, 40 enemies, the player and HUD, shadows on
// (/2 the same with shadows off). Last measured (Release, LP_NUM_THREADS=8, 15 cores shared at load
// 20 to 25, medians of five and eight in one process): flat 13.8 ms, Forest 25.4 and 25.5 ms (39
// frames a second), Forest without shadows 15.6 to 27.3 ms; 60 frames a second is not reached. A
// profile puts about 70 % of the samples in the rasteriser's compiled shaders (shading the screen's
// pixels and the trees' overdraw) and 12 % on the calling thread (vertex work and binning).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Application.h"
#include "engine/io/Settings.h"
#include "engine/render-model/Atmosphere.h"
#include "engine/render-model/Drawables.h"
#include "engine/render-model/MeshRendererBase.h"
#include "engine/ui/Canvas.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/pools/LevelPool.h"
#include "render/OffscreenCapture.h"

namespace {

constexpr int kEnemies = 56;
constexpr int kForestEnemies = 40;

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

// The Forest: terrain, 200 trees of the scenery kit and the sun's shadows round the same player.
std::string ForestText() {
  return R"({"scene": "render forest bench", "objects": [
  {"template": "templates/level/GameManager.json", "overrides": {"": {"AttackTargets": {"targets": ["Player"]}}}},
  {"template": "templates/level/Player.json", "overrides": {"": {"PlayerHealth": {"maxHealth": 1e12}}}},
  {"template": "templates/level/Interface.json"},
  {"template": "templates/level/Pool.json"}, )" + vmbench::BenchWorld::ForestJson(200) + "]}";
}

struct Arena : vmbench::BenchWorld {
  Arena() : BenchWorld(3) {}
  vm::render::OffscreenCapture capture;
  int enemies = 0;
  bool ready = false;
};

// Rows of enemies 6 to 20 m ahead, facing the player, so all of them are in view.
void Populate(Arena& arena, int count) {
  auto* pool = vaultmire::LevelPool::Instance();
  for (int i = 0; pool && i < count; ++i) {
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

// The flat arena with 56 enemies (/0) or the Forest with 40 (/1); one context serves both, one
// world at a time.
Arena& Shared(benchmark::State& state, bool forest = false) {
  static Arena* arena = nullptr;
  static bool arenaIsForest = false;
  if (arena && arenaIsForest != forest) {
    delete arena;
    arena = nullptr;
  }
  if (!arena) arena = [forest] {
    vm::Application::SetScreen(1280, 720, 267);
    auto* a = new Arena;
    std::string error;
    if (!a->capture.Init(1280, 720, &error)) return a;
    if (!a->LoadScene(forest ? ForestText() : std::string(kArena), "vaultmire_render_bench.json")) return a;
    a->Frames(1);
    Populate(*a, forest ? kForestEnemies : kEnemies);
    // Warm up: the software rasteriser compiles its shader variants on first use.
    for (int i = 0; i < 10; ++i) {
      a->Frames(1);
      a->capture.Draw(a->engine);
      vm::render::OffscreenCapture::Finish();
    }
    a->ready = true;
    return a;
  }();
  arenaIsForest = forest;
  if (!arena->ready) state.SkipWithError("no offscreen context or the arena did not load");
  return *arena;
}

// One frame as the window runs it: the engine step, the renderer's calls, then waiting for the
// rasteriser. The iteration time is the whole frame; "submit_ms" and "step_ms" are its parts.
void BM_Frame(benchmark::State& state) {
  Arena& arena = Shared(state, state.range(0) >= 1);
  vm::Settings::SetInt(vm::Atmosphere::kShadowsSetting, state.range(0) == 2 ? 0 : 1);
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
// /0 the flat arena, /1 the Forest, /2 the Forest with shadows turned off in the settings store.
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// Finding what to draw in the same frame, both ways in one process: /0 casts every live component
// in the two passes the renderer once made (mesh renderers and particle systems, then canvases);
// /1 walks the engine's Drawables lists, as the renderer does now.
void BM_FindDrawables(benchmark::State& state) {
  Arena& arena = Shared(state);
  if (!arena.ready) return;
  const bool lists = state.range(0) == 1;
  vm::Drawables& drawables = vm::Drawables::Of(arena.engine);
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    if (lists) {
      drawables.meshRenderers.ForEach([&](const vm::MeshRendererBase& r) { found += r.color.a > 0; });
      drawables.particleSystems.ForEach([&](const vm::ParticleSystem&) { ++found; });
      drawables.canvases.ForEach([&](const vm::Canvas&) { ++found; });
    } else {
      arena.engine.scene().ForEachLive([&](vm::Component& c) {
        if (auto* r = dynamic_cast<const vm::MeshRendererBase*>(&c)) found += r->color.a > 0;
        else if (dynamic_cast<const vm::ParticleSystem*>(&c)) ++found;
      });
      arena.engine.scene().ForEachLive([&](vm::Component& c) { found += dynamic_cast<const vm::Canvas*>(&c) != nullptr; });
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["drawables"] = static_cast<double>(found);
  state.counters["live"] = static_cast<double>(arena.engine.scene().liveComponentCount());
}
BENCHMARK(BM_FindDrawables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
