// Animators driven every frame the way enemies drive theirs (a speed, a bool, a trigger set and
// consumed): the cost per set, and the heap allocations per frame (none wanted).

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace {

class Driver : public vm::Component {
 public:
  vm::Animator* animator = nullptr;
  float speed = 0;

 protected:
  void OnFrame() override {
    speed += 0.01f;
    animator->SetFloat("Speed", speed);
    animator->SetBool("Grounded", static_cast<int>(speed * 10) % 2 == 0);
    animator->SetInteger("Weapon", 2);
    animator->SetTrigger("Attack");
    animator->ConsumeTrigger("Attack");
  }
};

void BM_AnimatorFrame(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  const int count = static_cast<int>(state.range(0));
  vm::Engine engine;
  for (int i = 0; i < count; ++i) {
    vm::SceneObject& o = engine.scene().CreateObject("zombie");
    auto* animator = o.AddComponent<vm::Animator>();
    // Names a real animator carries, so the lookups walk a realistic list.
    for (const char* name : {"Run", "Crouch", "Hit", "Dead", "Aim"}) animator->SetBool(name, false);
    o.AddComponent<Driver>()->animator = animator;
  }
  for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) engine.Step(1.0 / 60);
  state.counters["ns_per_animator"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatorFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
