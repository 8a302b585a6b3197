// Queries in a city block of 500 static boxes: RayCast and LineCast through the engine against the
// same rays given to Bullet's rayTest directly (the engine's overhead, as a ratio), and
// CapsuleMover::SimpleMove for 60 walkers. Heap allocations are counted both through operator new
// and through Bullet's own allocator.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchWorld.h"
#include "bench/BulletAllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using vmbench::Allocations;

constexpr float kRange = 100.0f;

// The blocks' and the walkers' layers; every pair collides and queries see every layer.
constexpr int kBlocks = 16;
constexpr int kWalkers = 9;

struct Ray {
  vm::Vector3 origin;
  vm::Vector3 direction;
};

// 500 boxes of all sizes scattered over 180 m square, on a ground slab, and 256 eye-level rays.
struct City : vmbench::BenchWorld {
  City() : BenchWorld(7, LayerSetup::kEngineDefaults) {
    Ground(200);
    Blocks(500, true, kBlocks);
    for (int i = 0; i < 10; ++i) engine.Step(0.02);
    // None starts inside a block: the engine stops such a ray at once, Bullet's own test does not, so
    // the two would not be asked the same question.
    while (rays.size() < 256) {
      const vm::Vector3 origin(vm::Random::Range(-90.0f, 90.0f), 1.6f, vm::Random::Range(-90.0f, 90.0f));
      const vm::Vector3 direction =
          vm::Normalized({vm::Random::Range(-1.0f, 1.0f), vm::Random::Range(-0.1f, 0.1f), vm::Random::Range(-1.0f, 1.0f)});
      const auto hit = world.RayCast(origin, direction, kRange);
      if (!hit || hit->distance > 0) rays.push_back({origin, direction});
    }
  }

  vm::PhysicsWorld& world = vm::PhysicsWorld::Of(engine);
  std::vector<Ray> rays;
};

City& TheCity() {
  static City city;
  return city;
}

bool EngineRay(City& city, const Ray& ray) { return city.world.RayCast(ray.origin, ray.direction, kRange).has_value(); }
bool EngineLine(City& city, const Ray& ray) {
  return city.world.LineCast(ray.origin, ray.origin + ray.direction * kRange).has_value();
}
bool BulletRay(City& city, const Ray& ray) {
  const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
  const vm::Vector3 end = ray.origin + ray.direction * kRange;
  const btVector3 to(end.x, end.y, end.z);
  btCollisionWorld::ClosestRayResultCallback callback(from, to);
  city.world.bulletWorld().rayTest(from, to, callback);
  return callback.hasHit();
}

template <bool (*Query)(City&, const Ray&)>
void BM_Query(benchmark::State& state) {
  City& city = TheCity();
  std::size_t i = 0;
  const long long before = Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(Query(city, city.rays[i++ & 255]));
  state.counters["allocations_per_query"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Query, EngineRay)->Name("RayCast/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Query, EngineLine)->Name("LineCast/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Query, BulletRay)->Name("RayCast/bullet_direct")->Unit(benchmark::kMicrosecond);

// Both sides over the same 256 rays, in alternating order, in one run: their ratio is the engine's
// overhead (1.0 = none).
template <bool (*Query)(City&, const Ray&)>
void BM_Overhead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  City& city = TheCity();
  double engineSeconds = 0, bulletSeconds = 0;
  int hitsEngine = 0, hitsBullet = 0;
  bool engineFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool runEngine = (pass == 0) == engineFirst;
      const auto start = Clock::now();
      for (const Ray& ray : city.rays) {
        if (runEngine)
          hitsEngine += Query(city, ray);
        else
          hitsBullet += BulletRay(city, ray);
      }
      const double took = std::chrono::duration<double>(Clock::now() - start).count();
      (runEngine ? engineSeconds : bulletSeconds) += took;
    }
    engineFirst = !engineFirst;
  }
  const double rays = static_cast<double>(state.iterations()) * static_cast<double>(city.rays.size());
  state.counters["engine_us"] = engineSeconds / rays * 1e6;
  state.counters["bullet_us"] = bulletSeconds / rays * 1e6;
  state.counters["ratio"] = engineSeconds / bulletSeconds;
  state.counters["same_hits"] = hitsEngine == hitsBullet ? 1 : 0;
}
BENCHMARK_TEMPLATE(BM_Overhead, EngineRay)->Name("RayCast/engine_vs_bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Overhead, EngineLine)->Name("LineCast/engine_vs_bullet")->Unit(benchmark::kMicrosecond);

// 60 walkers criss-crossing the blocks; only the SimpleMove calls are timed, the frames between are not.
void BM_SimpleMove60(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  City& city = TheCity();
  std::vector<vm::CapsuleMover*> walkers;
  std::vector<vm::Vector3> headings;
  std::vector<vm::Collider*> found;
  found.reserve(16);
  while (walkers.size() < 60) {
    const vm::Vector3 at(vm::Random::Range(-80.0f, 80.0f), 1.1f, vm::Random::Range(-80.0f, 80.0f));
    if (city.world.OverlapSphere(at, 1.5f, found) > 1) continue;  // only the ground: a clear spot
    vm::SceneObject& o = city.engine.scene().CreateObject("walker");
    o.SetLayer(kWalkers);
    o.transform().SetPosition(at);
    walkers.push_back(o.AddComponent<vm::CapsuleMover>());
    headings.push_back(vm::Normalized({vm::Random::Range(-1.0f, 1.0f), 0, vm::Random::Range(-1.0f, 1.0f)}) * 4.0f);
  }
  for (int i = 0; i < 30; ++i) {
    for (std::size_t w = 0; w < walkers.size(); ++w) walkers[w]->SimpleMove(headings[w]);
    city.engine.Step(1.0 / 60);
  }
  const long long before = Allocations();
  double moving = 0;
  long long duringMoves = 0;
  for (auto _ : state) {
    const long long ahead = Allocations();
    const auto start = Clock::now();
    for (std::size_t w = 0; w < walkers.size(); ++w) walkers[w]->SimpleMove(headings[w]);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    duringMoves += Allocations() - ahead;
    state.SetIterationTime(took);
    moving += took;
    for (std::size_t w = 0; w < walkers.size(); ++w)
      if (vm::SqrMagnitude(walkers[w]->velocity()) < 1.0f) headings[w] = vm::Vector3(-headings[w].z, 0, headings[w].x);
    city.engine.Step(1.0 / 60);
  }
  state.counters["us_per_move"] =
      moving / (static_cast<double>(state.iterations()) * static_cast<double>(walkers.size())) * 1e6;
  // The moves themselves, and whole frames (moves and the physics step, whose pair cache still grows
  // now and then as walkers reach parts of the city they had not been to).
  state.counters["allocations_in_moves"] = static_cast<double>(duringMoves);
  state.counters["allocations_per_frame"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
  for (vm::CapsuleMover* walker : walkers) city.engine.scene().Destroy(walker->object());
  city.engine.Step(1.0 / 60);
}
BENCHMARK(BM_SimpleMove60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
