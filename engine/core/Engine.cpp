/*
 * Runs one engine's frames and decides which live engine the static access points
 * (Engine::Current, Time, Random, HandleTable) refer to. Step makes its engine current, advances
 * the clock, runs input and fixed steps, then component hooks, routines and due calls, drawing,
 * and last the end-of-frame work. Destruction, scene loads and quit requests wait for EndFrame,
 * after the frame's hooks have run.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/EngineModule.h"
#include "engine/core/HandleTable.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UnknownNameWarnings.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

#ifndef VAULTMIRE_CONTENT_DIR
#define VAULTMIRE_CONTENT_DIR "content"
#endif

namespace vm {
namespace {
Engine* gCurrent = nullptr;

// Alive, in the order they were made: when one ends, the last made of the others becomes current.
std::vector<Engine*>& LiveEngines() {
  static auto* engines = new std::vector<Engine*>();  // never destroyed: an engine may end during exit
  return *engines;
}

using StatsClock = std::chrono::steady_clock;

double MillisecondsSince(StatsClock::time_point start) {
  return std::chrono::duration<double, std::milli>(StatsClock::now() - start).count();
}

// With no engine current, both outputs keep the values the caller gave them.
void TraceClock(double& gameTime, std::int64_t& frame) {
  if (!gCurrent) return;
  gameTime = gCurrent->clock().time;
  frame = gCurrent->clock().frameCount;
}
}  // namespace

std::filesystem::path EngineOptions::ContentRootOrDefault() const {
  return contentRoot.empty() ? std::filesystem::path(VAULTMIRE_CONTENT_DIR) : contentRoot;
}

Engine::Engine(EngineOptions options)
    : handles_(std::make_unique<HandleTable>()),
      options_(std::move(options)),
      contentRoot_(options_.ContentRootOrDefault()),
      random_(Random::processStream()),
      routines_(std::make_unique<RoutineScheduler>(clock_)),
      calls_(std::make_unique<CallScheduler>(clock_)),
      templates_(std::make_unique<TemplateLibrary>(contentRoot_)),
      unknownNames_(std::make_unique<UnknownNameWarnings>()) {
  LiveEngines().push_back(this);
  // Comes before the scene and scene manager are built, so code reached from their constructors
  // can already find this engine.
  MakeCurrent();
  Trace::SetClock(&TraceClock);
  scene_ = std::make_unique<Scene>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  MakeCurrent();  // the teardown's hooks belong to this engine
  // Objects are destroyed while the modules, clock and handle table still exist, since their
  // teardown hooks may use them.
  scene_->DestroyAll(true);
  scene_.reset();
  // This list holds plain pointers, so it is emptied before the owned modules are destroyed.
  modules_.clear();
  ownedByType_.clear();
  ownedModules_.clear();
  // Hands the random state back, so an engine made later carries on the sequence instead of
  // repeating it.
  Random::processStream() = random_;
  std::erase(LiveEngines(), this);
  if (!LiveEngines().empty()) {
    // With A, B and C made in that order, ending C makes B current, even if A was current before.
    LiveEngines().back()->MakeCurrent();
    return;
  }
  gCurrent = nullptr;
  Time::Use(nullptr);
  Random::Use(nullptr);
  HandleTable::Use(nullptr);
}

void Engine::MakeCurrent() {
  gCurrent = this;
  Time::Use(&clock_);
  Random::Use(&random_);
  HandleTable::Use(handles_.get());
}

// For callers that need a running engine; code that may run without one uses CurrentOrNull.
Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::AddModule(EngineModule& module) { modules_.push_back(&module); }

void Engine::RemoveModule(EngineModule& module) { std::erase(modules_, &module); }

void Engine::SetAppPaused(bool paused) { scene_->AppPaused(paused); }

void Engine::Step(double realDeltaSeconds) {
  MakeCurrent();
  const auto start = StatsClock::now();
  AdvanceClock(realDeltaSeconds);
  mainThreadQueue_.Drain();
  ForEachModule([](EngineModule& m) { m.OnInput(); });
  const auto physicsStart = StatsClock::now();
  RunFixedSteps();
  const double physicsMs = MillisecondsSince(physicsStart);

  scene_->RunFirstFrames();
  scene_->ForEachLive([](Component& c) { ComponentHooks::Frame(c); });

  routines_->ResumeTimed();
  calls_->RunDue();
  routines_->ResumeNextFrame();
  routines_->ResumeWaitUntil();

  scene_->ForEachLive([](Component& c) { ComponentHooks::LateFrame(c); });
  ForEachModule([](EngineModule& m) { m.OnDraw(); });
  scene_->ForEachLive([](Component& c) { ComponentHooks::DrawOverlay(c); });
  routines_->ResumeEndOfFrame();

  EndFrame();
  RecordStats(realDeltaSeconds, physicsMs, MillisecondsSince(start));
}

void Engine::RecordStats(double realDelta, double physicsMs, double stepMs) {
  stats_.frameMs = realDelta * 1000;
  stats_.physicsMs = physicsMs;
  // Everything in the step outside the fixed steps counts as logic, drawing hooks included: a 9 ms
  // step with 4 ms of physics gives 5.
  stats_.logicMs = std::max(0.0, stepMs - physicsMs);
  stats_.objects = scene_->objectCount();
}

void Engine::AdvanceClock(double realDelta) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(realDelta >= 0)) realDelta = 0;
  // Caps a long stall. With a maximum of 0.1 and a time scale of 1, a 2 s frame moves time by 0.1
  // but realtime by the full 2.
  const float unscaled = static_cast<float>(std::min<double>(realDelta, clock_.maximumDeltaTime));
  clock_.unscaledDeltaTime = unscaled;
  clock_.deltaTime = unscaled * clock_.timeScale;
  clock_.unscaledTime += unscaled;
  clock_.time += clock_.deltaTime;
  clock_.realtime += realDelta;
  ++clock_.frameCount;
}

// Scaled time is saved up and spent in whole steps. With a step of 0.02, a 0.05 s frame runs two
// and leaves 0.01 for the next; a time scale of 0 runs none once less than a step is left.
// fixedDeltaTime must be above zero, or the loop would not end.
void Engine::RunFixedSteps() {
  fixedAccumulator_ += clock_.deltaTime;
  const double step = clock_.fixedDeltaTime;
  // The tolerance keeps 1/60 s frames from losing a step to rounding.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    scene_->ForEachLive([](Component& c) { ComponentHooks::PhysicsStep(c); });
    ForEachModule([step](EngineModule& m) { m.OnPhysicsStep(static_cast<float>(step)); });
    // A separate pass, so each module has taken its physics step before the first of these calls.
    ForEachModule([](EngineModule& m) { m.OnAfterPhysicsStep(); });
    routines_->ResumePhysicsStep();
    clock_.inFixedStep = false;
  }
}

void Engine::EndFrame() {
  scene_->DestroyDue(clock_.time);
  // The load runs here, outside the frame's component walks, so no hook has its scene replaced
  // while it runs.
  if (scenes_->loadPending()) {
    scenes_->RunPendingLoad();
    ForEachModule([](EngineModule& m) { m.OnSceneUnloaded(); });
  }
  // Taken, not only read: a quit asked for in this engine's frame ends this engine, not the others.
  if (Application::quitRequested()) {
    quit_ = true;
    Application::ClearQuit();
  }
}

}  // namespace vm
