// Particle systems in steady emission: the cost per live particle per frame, and the heap
// allocations per frame (none wanted once the arrays exist).

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"

namespace {

void BM_ParticleFrame(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  const int systems = static_cast<int>(state.range(0));
  vm::Engine engine;
  std::vector<vm::ParticleSystem*> all;
  for (int i = 0; i < systems; ++i) {
    auto* s = engine.scene().CreateObject("fx").AddComponent<vm::ParticleSystem>();
    s->emissionRate = 500;
    s->startLifetime = 2;  // about 1000 live each once settled
    s->maxParticles = 1000;
    s->gravityModifier = 1;
    s->shape = i % 2 ? vm::ParticleShape::Sphere : vm::ParticleShape::Cone;
    all.push_back(s);
  }
  for (int i = 0; i < 180; ++i) engine.Step(1.0 / 60);  // fill up to the steady count
  long long particles = 0;
  for (auto* s : all) particles += s->particleCount();
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) engine.Step(1.0 / 60);
  const long long allocations = vmbench::gAllocations.load() - before;
  state.counters["live_particles"] = static_cast<double>(particles);
  state.counters["ns_per_particle"] = benchmark::Counter(
      static_cast<double>(particles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
