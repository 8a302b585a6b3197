#pragma once
// Engine: one game thread's world and its frame. Step() runs one frame, in this order:
//   1. work handed back from worker threads, modules' input
//   2. fixed steps of scaled time: OnPhysicsStep hooks, modules' physics, their contact events,
//      NextPhysicsStep waits
//   3. OnFirstFrame for components new this frame, then OnFrame
//   4. routines and named calls that are due, WaitUntil checks
//   5. OnLateFrame
//   6. modules' drawing, then OnDrawOverlay
//   7. EndOfFrame waits
//   8. requested destruction, then a requested scene load, then a requested quit
//
// Several engines may live in one process (tests step two side by side); they share no state. Step
// makes its engine the current one first: Engine::Current(), Time's clock, Random's stream and the
// table new handles join all follow it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineState.h"
#include "engine/core/FrameStats.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Result.h"
#include "engine/math/RandomStream.h"
#include "engine/time/Clock.h"

namespace vm {

class CallScheduler;
class HandleTable;
class RoutineScheduler;
class Scene;
class SceneManager;
class TemplateLibrary;
class UnknownNameWarnings;

struct EngineOptions {
  std::filesystem::path contentRoot;  // empty: the content folder the build was made from
  // `contentRoot`, or the build's content folder when it is empty.
  std::filesystem::path ContentRootOrDefault() const;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread: the one last stepped, made or made current; when that one ends, the
  // last made of the others.
  static Engine& Current();
  static Engine* CurrentOrNull();
  // For work on this engine's scene from outside its Step (loading, pressing) while another lives.
  void MakeCurrent();

  void Step(double realDeltaSeconds);

  Clock& clock() { return clock_; }
  // It carries on the process's stream and hands it back at the end, so engines made one after
  // another draw as one generator would; engines alive together draw apart.
  RandomStream& random() { return random_; }
  Scene& scene() { return *scene_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }
  CallScheduler& calls() { return *calls_; }
  TemplateLibrary& templates() { return *templates_; }
  HandleTable& handles() { return *handles_; }
  UnknownNameWarnings& unknownNames() { return *unknownNames_; }
  const std::filesystem::path& contentRoot() const { return contentRoot_; }

  void AddModule(EngineModule& module);
  void RemoveModule(EngineModule& module);
  // A service owned by the engine (the physics world, the audio mixer), made on first use; one of
  // each type, found by that exact type.
  template <class M>
  M& GetOrCreateModule();
  template <class M>
  M* FindModule() const;
  // A value the engine keeps for its whole life (across scene loads), made on first use.
  template <class T>
  T& GetOrCreateState() {
    return GetOrCreateModule<EngineState<T>>().value;
  }

  MainThreadQueue& mainThreadQueue() { return mainThreadQueue_; }

  // The app lost or regained the foreground: every live component hears OnAppPaused.
  void SetAppPaused(bool paused);
  bool quitRequested() const { return quit_; }

  // The last step's timings; the drawing side writes its own share in.
  FrameStats& frameStats() { return stats_; }
  const FrameStats& frameStats() const { return stats_; }

 private:
  void AdvanceClock(double realDelta);
  void RunFixedSteps();
  void EndFrame();
  void RecordStats(double realDelta, double physicsMs, double stepMs);
  // By index: a module may be created (and appended) while modules run.
  template <class F>
  void ForEachModule(F&& f) {
    for (std::size_t i = 0; i < modules_.size(); ++i) f(*modules_[i]);
  }

  // First, so it ends last: every object of this engine holds a slot in it.
  std::unique_ptr<HandleTable> handles_;
  EngineOptions options_;
  std::filesystem::path contentRoot_;
  Clock clock_;
  RandomStream random_;
  double fixedAccumulator_ = 0;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<CallScheduler> calls_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<UnknownNameWarnings> unknownNames_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<EngineModule*> modules_;
  std::vector<std::unique_ptr<EngineModule>> ownedModules_;  // destroyed after the scene
  std::unordered_map<std::type_index, EngineModule*> ownedByType_;  // the owned ones, by their type
  MainThreadQueue mainThreadQueue_;
  bool quit_ = false;
  FrameStats stats_;
};

template <class M>
M* Engine::FindModule() const {
  static_assert(std::is_base_of_v<EngineModule, M>);
  const auto found = ownedByType_.find(typeid(M));
  return found == ownedByType_.end() ? nullptr : static_cast<M*>(found->second);
}

template <class M>
M& Engine::GetOrCreateModule() {
  if (M* existing = FindModule<M>()) return *existing;
  auto created = std::make_unique<M>(*this);
  M& module = *created;
  ownedModules_.push_back(std::move(created));
  ownedByType_.emplace(typeid(M), &module);
  AddModule(module);
  return module;
}

}  // namespace vm
