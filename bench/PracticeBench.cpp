// The practice arena played by the autopilot, as the headless runner plays it (seed 1, 1/60 s frames):
// game seconds per wall second over two minutes of play, and heap allocations per frame (operator new and
// Bullet's own allocator) in steady play, after the first minute. Wanted: no allocation. Also the
// cost of the first frames after a load.
// Game seconds per wall second on one core are measured on the headless runner itself (the whole
// process, `--seconds 600`); this program is for the frame's share and the allocations.
// Last measured with the crowd's and the paths' changes together (Release, three rounds in turn with the
// build before them, load 30 to 50): allocations per frame 0.29 (0.19 of them Bullet's), from 0.79;
// the second frame after a load 1.6 to 4.3 ms, from 6.9 to 13.9 ms; the headless runner's 300 game s on
// one core 3.7 to 6.1 processor s, 0.43 to 0.54 of before.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BulletAllocationCounter.h"
#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/autopilot/Autopilot.h"

namespace {

constexpr int kFramesPerIteration = 60;

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_PracticeWithAutopilot(benchmark::State& state) {
  vmbench::BenchWorld world(1);
  vm::Engine& engine = world.engine;
  if (!engine.scenes().LoadSceneNow("practice").ok()) {
    state.SkipWithError("the practice arena did not load");
    return;
  }
  vm::SceneObject& bot = engine.scene().CreateObject("Autopilot");
  bot.AddComponent<vaultmire::Autopilot>();
  engine.scene().KeepAcrossLoads(bot);
  world.Seconds(60);  // pools filled, every kind of enemy out once

  long long allocations = 0, bulletAllocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = vmbench::Allocations(), bulletBefore = vmbench::gBulletAllocations.load();
    world.Frames(kFramesPerIteration);
    allocations += vmbench::Allocations() - before;
    bulletAllocations += vmbench::gBulletAllocations.load() - bulletBefore;
    frames += kFramesPerIteration;
  }
  const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) * perFrame;
  state.counters["of_them_bullets"] = static_cast<double>(bulletAllocations) * perFrame;
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PracticeWithAutopilot)->Unit(benchmark::kMillisecond)->Iterations(120);

// The first frames after the practice arena loads: the pool fills in the first, and its enemies
// park in the second (a visible hitch when parking costs milliseconds). Each frame's processor time
// (the thread's own, so a busy machine's waits are left out), in milliseconds, averaged over the loads.
void BM_FramesAfterLoad(benchmark::State& state) {
  vmbench::BenchWorld world(1);
  vm::Engine& engine = world.engine;
  constexpr int kFrames = 4;
  double total[kFrames] = {};
  for (auto _ : state) {
    if (!engine.scenes().LoadSceneNow("practice").ok()) {
      state.SkipWithError("the practice arena did not load");
      return;
    }
    for (double& sum : total) {
      const double t0 = ThreadMilliseconds();
      world.Frames(1);
      sum += ThreadMilliseconds() - t0;
    }
  }
  const double loads = static_cast<double>(state.iterations());
  for (int i = 0; i < kFrames; ++i) state.counters["frame" + std::to_string(i + 1) + "_ms"] = total[i] / loads;
}
BENCHMARK(BM_FramesAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
