/*
 * Carries a component's requests to the routine and call schedulers of its scene's engine. Calls
 * by name and typed calls each resolve to a MethodInfo first, through MethodNamed or ResolveTyped,
 * and then share the functions ending in Of. A failed lookup is reported where it happens and
 * passed on as nullptr, which those functions take as nothing to do. Nearly everything here goes
 * through object_, so it must be set before these methods are used.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/UnknownNameWarnings.h"
#include "engine/io/Log.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"

namespace vm {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the scene is told, so isActiveAndEnabled already gives the new answer during the
  // sync.
  enabled_ = enabled;
  object_->scene().SyncEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's activity counts, so a disabled component on an active object can still start
  // routines.
  if (!object_->activeInHierarchy()) {
    Log::Warning("routine not started: \"" + object_->name() + "\" is inactive");
    return {};
  }
  return object_->scene().engine().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view registeredName) {
  const MethodInfo* method = MethodNamed(registeredName);
  if (!CanStartRoutine(method)) return {};
  Routine routine;
  // The routine comes back through the last argument; on false there is none to start, and the
  // caller gets an empty handle.
  if (!method->makeRoutine(*this, MethodArg::None(), routine)) return {};
  return StartRoutineOf(std::move(routine), *method);
}

bool Component::CanStartRoutine(const MethodInfo* method) const {
  // Silent here, because a null method was already reported by the lookup; an entry without
  // makeRoutine cannot start a routine.
  if (!method || !method->makeRoutine) return false;
  if (!object_->activeInHierarchy()) {
    Log::Warning("routine \"" + method->name + "\" not started: \"" + object_->name() + "\" is inactive");
    return false;
  }
  return true;
}

RoutineHandle Component::StartRoutineOf(Routine routine, const MethodInfo& method) {
  // Passing the entry ties the routine to its method, which is what StopRoutineOf later names; a
  // routine started from a plain Routine object has no such tie.
  return object_->scene().engine().routines().Start(*this, std::move(routine), &method);
}

void Component::StopRoutine(RoutineHandle handle) { object_->scene().engine().routines().Stop(handle); }

void Component::StopRoutine(std::string_view registeredName) { StopRoutineOf(MethodNamed(registeredName)); }

void Component::StopRoutineOf(const MethodInfo* method) {
  if (method) object_->scene().engine().routines().StopNamed(*this, *method);
}

void Component::StopAllRoutines() { object_->scene().engine().routines().StopAllOf(*this); }

void Component::CallLater(std::string_view method, float delay) { CallLaterOf(MethodNamed(method), delay); }

void Component::CallLaterOf(const MethodInfo* method, float delay) {
  // An entry without invoke cannot be called later, so nothing is scheduled; cancelling and asking
  // use the same test.
  if (method && method->invoke) object_->scene().engine().calls().Schedule(*this, *method, delay);
}

void Component::CallRepeating(std::string_view method, float firstDelay, float period) {
  CallRepeatingOf(MethodNamed(method), firstDelay, period);
}

void Component::CallRepeatingOf(const MethodInfo* method, float firstDelay, float period) {
  if (method && method->invoke) object_->scene().engine().calls().ScheduleRepeating(*this, *method, firstDelay, period);
}

void Component::CancelCalls() { object_->scene().engine().calls().CancelAll(*this); }

void Component::CancelCall(std::string_view method) { CancelCallOf(MethodNamed(method)); }

void Component::CancelCallOf(const MethodInfo* method) {
  if (method && method->invoke) object_->scene().engine().calls().Cancel(*this, *method);
}

bool Component::IsCallPending(std::string_view method) const { return IsCallPendingOf(MethodNamed(method)); }

bool Component::IsCallPendingOf(const MethodInfo* method) const {
  return method && method->invoke && object_->scene().engine().calls().IsPending(*this, *method);
}

// Answers from the component's own count, without a search in the scheduler.
bool Component::IsCallPending() const { return callCount_ > 0; }

const MethodInfo* Component::MethodNamed(std::string_view name) const {
  const MethodInfo* method = classInfo_ ? classInfo_->FindMethod(name) : nullptr;
  if (!method) WarnUnknownName(name);
  return method;
}

void Component::WarnUnknownName(std::string_view name) const {
  UnknownNameWarnings& warnings = object_->scene().engine().unknownNames();
  if (classInfo_)
    warnings.OnComponent(name, classInfo_->name);
  else
    warnings.OnComponent(name, CppTypeName());
}

// A class that registered nothing goes by its C++ name in the log.
std::string Component::CppTypeName() const {
  int status = 0;
  // The demangled name is allocated with malloc, so it is copied into a string and released with
  // free, which also accepts the null of a failure.
  char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
  std::free(demangled);
  return name;
}

// Own class first, then its bases, as a call by name looks; the name found is then looked up as a
// call by name would be, so both reach the same entry.
const MethodInfo* Component::ResolveTyped(TypedMethod& typed) const {
  // One cache entry per typed method serves all components that use it. When two classes share a
  // base's method, a call from the other class misses here, resolves again and takes over the
  // entry.
  if (typed.cachedMethod && typed.cachedClass == classInfo_) return typed.cachedMethod;
  const MethodInfo* registered = classInfo_ ? classInfo_->FindMethodOf(typed.key()) : nullptr;
  const MethodInfo* method = registered ? classInfo_->FindMethod(registered->name) : nullptr;
  if (!method) {
    // The flag belongs to the typed method, so the error is logged once even if several classes
    // fail on it. Failures are not cached, so later calls look again.
    if (!typed.reported) {
      typed.reported = true;
      Log::Error("typed call of " + std::string(typed.spelling()) + " on " +
                 (classInfo_ ? classInfo_->name : CppTypeName()) +
                 ": the method is not registered (c.Method or c.Routine)");
    }
    // The negated literal is always false, so this stops builds with asserts on, after the log
    // line is written; in others the nullptr makes the call do nothing.
    assert(!"a typed call names a method that is not registered");
    return nullptr;
  }
  typed.cachedClass = classInfo_;
  typed.cachedMethod = method;
  return method;
}

void Component::SendMessage(std::string_view method) const { object_->SendMessage(method); }
void Component::SendMessage(std::string_view method, const MethodArg& arg) const { object_->SendMessage(method, arg); }

}  // namespace vm
