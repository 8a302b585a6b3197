// One frame of the engine with many live components, each with an OnFrame hook and a routine
// waiting on scaled time: the cost per component, and the heap allocations per frame (none wanted).
// Also a frame in which a batch of objects is parked and brought back, as a pool's enemies are.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "engine/time/Routine.h"

namespace {

class Ticker : public vm::Component {
 public:
  float phase = 0;
  int wakes = 0;

  vm::Routine Pulse(float period) {
    while (true) {
      co_await vm::WaitSeconds{period};
      ++wakes;
    }
  }

 protected:
  void OnFrame() override { phase += 0.016f; }
};

void Populate(vm::Engine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    auto* t = engine.scene().CreateObject("ticker").AddComponent<Ticker>();
    // Periods spread out so some routines wake every frame, as enemies' 5 Hz ticks do.
    t->StartRoutine(t->Pulse(vm::Random::Range(0.05f, 0.5f)));
  }
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60);  // past first frames and queue growth
}

void BM_FrameWithLiveComponents(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  const int count = static_cast<int>(state.range(0));
  vm::Engine engine;
  Populate(engine, count);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = vmbench::gAllocations.load(std::memory_order_relaxed);
    engine.Step(1.0 / 60);
    allocations += vmbench::gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithLiveComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// N objects of seven live components each are deactivated together outside any pass (as a pool's
// enemies park themselves on their first frame), reactivated, and one frame runs. The cost should grow with N, not N squared:
// each deactivation leaves holes in the live list that the frame compacts once.
void BM_ParkAndReturnBatch(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  const int count = static_cast<int>(state.range(0));
  vm::Engine engine;
  std::vector<vm::SceneObject*> batch;
  for (int i = 0; i < count; ++i) {
    vm::SceneObject& o = engine.scene().CreateObject("enemy");
    for (int k = 0; k < 7; ++k) o.AddComponent<Ticker>();
    batch.push_back(&o);
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) {
    for (vm::SceneObject* o : batch) o->SetActive(false);
    for (vm::SceneObject* o : batch) o->SetActive(true);
    engine.Step(1.0 / 60);
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParkAndReturnBatch)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
