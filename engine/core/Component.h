#pragma once
// Component: a piece of behaviour attached to a scene object. The engine calls its hooks at fixed
// moments of the frame; see docs/engine.md for the order.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/HandleTable.h"
#include "engine/core/Ref.h"
#include "engine/core/TypedMethod.h"
#include "engine/time/RoutineHandle.h"

namespace vm {

class Collider;
struct Collision;
class Routine;
class SceneObject;
class Transform;
struct ClassInfo;
struct MethodArg;

class Component : public EngineObject {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy: only then do the hooks run.
  bool isActiveAndEnabled() const;

  // The registered class of this component, or nullptr for a class that registered nothing.
  const ClassInfo* classInfo() const { return classInfo_; }

  template <class T>
  T* GetComponent() const;

  // Timed routines. They stop when the object is deactivated or the component destroyed, and keep
  // running while the component is only disabled.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string_view registeredName);
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view registeredName);  // only those started by that name
  void StopAllRoutines();

  // Delayed and repeating calls of registered methods by name. An unknown name calls nothing and is
  // warned about once per name and class. Pending calls survive deactivation and end when cancelled
  // or when the component is destroyed.
  void CallLater(std::string_view method, float delay);
  void CallRepeating(std::string_view method, float firstDelay, float period);
  void CancelCalls();
  void CancelCall(std::string_view method);
  bool IsCallPending(std::string_view method) const;
  bool IsCallPending() const;

  // Typed calls of this component's own registered methods, so a misspelt name does not compile:
  //   CallLater<&Door::Close>(2);  StartRoutine<&Door::Swing>(90.0f);  StopRoutine<&Door::Swing>();
  // Each is the call by the name the member is registered under (c.Method / c.Routine; the first
  // such name along the class and its bases), looked up on first use and kept per class: it is
  // scheduled in the same order, and cancelled or stopped by that name like a call by name.
  // StartRoutine<M> makes the routine by calling M with `args` itself. A member that is not
  // registered is a programming error: an assert, an error log once, and nothing is called.
  template <auto M>
  void CallLater(float delay);
  template <auto M>
  void CallRepeating(float firstDelay, float period);
  template <auto M>
  void CancelCall();
  template <auto M>
  bool IsCallPending() const;
  template <auto M, class... Args>
  RoutineHandle StartRoutine(Args&&... args);
  template <auto M>
  void StopRoutine();

  // Calls the named method on every component of this object that has it; when none has it, a
  // warning once per name and object name.
  void SendMessage(std::string_view method) const;
  void SendMessage(std::string_view method, const MethodArg& arg) const;

 protected:
  Component() = default;

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerEntered(Collider& other) { (void)other; }
  virtual void OnCollisionStarted(const Collision& collision) { (void)collision; }
  virtual void OnAppPaused(bool paused) { (void)paused; }
  virtual void OnDrawOverlay() {}

  // The engine's own moments around the start of a build (a scene load or a template copy), for
  // engine components that the game's start hooks query, such as colliders. OnBuildStarting comes
  // before any OnCreated / OnEnabled of the build, to each enabled component on an active object of
  // it; OnBuildStarted after the last of them, to each component of the build still there.
  virtual void OnBuildStarting() {}
  virtual void OnBuildStarted() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  friend class ComponentHooks;
  friend class RoutineScheduler;
  friend class CallScheduler;
  friend class Transform;

  // Typed calls resolved to the registry's entry (nullptr: not registered, already reported).
  template <auto M>
  const MethodInfo* TypedEntry() const;
  const MethodInfo* ResolveTyped(TypedMethod& method) const;
  // The entry a call by name reaches, warning once when there is none.
  const MethodInfo* MethodNamed(std::string_view name) const;
  void WarnUnknownName(std::string_view name) const;
  std::string CppTypeName() const;
  // The shared ends of calls by name and typed calls; a null or unfitting entry does nothing.
  void CallLaterOf(const MethodInfo* method, float delay);
  void CallRepeatingOf(const MethodInfo* method, float firstDelay, float period);
  void CancelCallOf(const MethodInfo* method);
  bool IsCallPendingOf(const MethodInfo* method) const;
  bool CanStartRoutine(const MethodInfo* method) const;  // warns when the object is inactive
  RoutineHandle StartRoutineOf(Routine routine, const MethodInfo& method);
  void StopRoutineOf(const MethodInfo* method);

  SceneObject* object_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;             // OnCreated has run
  bool live_ = false;                // enabled-and-active as the hooks last saw it
  bool started_ = false;             // OnFirstFrame has run
  bool queuedForFirstFrame_ = false; // waiting in the engine's first-frame list
  bool destroyRequested_ = false;
  bool dying_ = false;               // its destroy hooks are running or ran: nothing may revive it
  bool takesHooks_ = true;           // false for the transform, which has no hooks
  std::size_t liveIndex_ = 0;        // place in the scene's live list while live_
  int routineCount_ = 0;             // routines owned, so stopping none costs nothing
  int callCount_ = 0;                // pending named calls owned
};

// The hooks are protected so game classes cannot call each other's; the engine calls them here.
class ComponentHooks {
 public:
  static void Created(Component& c) { c.OnCreated(); }
  static void Enabled(Component& c) { c.OnEnabled(); }
  static void Disabled(Component& c) { c.OnDisabled(); }
  static void FirstFrame(Component& c) { c.OnFirstFrame(); }
  static void Frame(Component& c) { c.OnFrame(); }
  static void PhysicsStep(Component& c) { c.OnPhysicsStep(); }
  static void LateFrame(Component& c) { c.OnLateFrame(); }
  static void Destroyed(Component& c) { c.OnDestroyed(); }
  static void TriggerEntered(Component& c, Collider& other) { c.OnTriggerEntered(other); }
  static void CollisionStarted(Component& c, const Collision& collision) { c.OnCollisionStarted(collision); }
  static void AppPaused(Component& c, bool paused) { c.OnAppPaused(paused); }
  static void DrawOverlay(Component& c) { c.OnDrawOverlay(); }
  static void BuildStarting(Component& c) { c.OnBuildStarting(); }
  static void BuildStarted(Component& c) { c.OnBuildStarted(); }
};

template <auto M>
const MethodInfo* Component::TypedEntry() const {
  static_assert(std::is_member_function_pointer_v<decltype(M)>, "a typed call names a method: &Class::Method");
  static_assert(std::is_base_of_v<Component, MemberOwner<M>>, "a typed call names a method of a component class");
  return ResolveTyped(typedMethod<M>);
}

// What CallLater and CallRepeating can call: a plain method without an argument.
template <auto M>
inline constexpr bool kCallableLater = [] {
  if constexpr (std::is_invocable_v<decltype(M), MemberOwner<M>&>)
    return !std::is_same_v<std::invoke_result_t<decltype(M), MemberOwner<M>&>, Routine>;
  else
    return false;
}();

template <auto M>
void Component::CallLater(float delay) {
  static_assert(kCallableLater<M>, "a method called later takes no argument and is no routine (StartRoutine<M> starts those)");
  CallLaterOf(TypedEntry<M>(), delay);
}

template <auto M>
void Component::CallRepeating(float firstDelay, float period) {
  static_assert(kCallableLater<M>, "a method called later takes no argument and is no routine (StartRoutine<M> starts those)");
  CallRepeatingOf(TypedEntry<M>(), firstDelay, period);
}

template <auto M>
void Component::CancelCall() {
  CancelCallOf(TypedEntry<M>());
}

template <auto M>
bool Component::IsCallPending() const {
  return IsCallPendingOf(TypedEntry<M>());
}

template <auto M, class... Args>
RoutineHandle Component::StartRoutine(Args&&... args) {
  using Owner = MemberOwner<M>;
  static_assert(std::is_same_v<std::invoke_result_t<decltype(M), Owner&, Args...>, Routine>,
                "StartRoutine<M> starts a routine: M returns vm::Routine");
  const MethodInfo* method = TypedEntry<M>();
  if (!CanStartRoutine(method)) return {};
  return StartRoutineOf((static_cast<Owner&>(*this).*M)(std::forward<Args>(args)...), *method);
}

template <auto M>
void Component::StopRoutine() {
  StopRoutineOf(TypedEntry<M>());
}

}  // namespace vm

#include "engine/core/SceneObject.h"
