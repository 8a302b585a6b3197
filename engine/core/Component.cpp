#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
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
  enabled_ = enabled;
  object_->scene().SyncEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->activeInHierarchy()) {
    Log::Warning("routine not started: \"" + object_->name() + "\" is inactive");
    return {};
  }
  return object_->scene().engine().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view registeredName) {
  const MethodInfo* method = classInfo_ ? classInfo_->FindMethod(registeredName) : nullptr;
  if (!method || !method->makeRoutine) return {};
  if (!object_->activeInHierarchy()) {
    Log::Warning("routine \"" + method->name + "\" not started: \"" + object_->name() + "\" is inactive");
    return {};
  }
  Routine routine;
  if (!method->makeRoutine(*this, MethodArg::None(), routine)) return {};
  return object_->scene().engine().routines().Start(*this, std::move(routine), method);
}

void Component::StopRoutine(RoutineHandle handle) { object_->scene().engine().routines().Stop(handle); }

void Component::StopRoutine(std::string_view registeredName) {
  const MethodInfo* method = classInfo_ ? classInfo_->FindMethod(registeredName) : nullptr;
  if (method) object_->scene().engine().routines().StopNamed(*this, *method);
}

void Component::StopAllRoutines() { object_->scene().engine().routines().StopAllOf(*this); }

namespace {
const MethodInfo* Callable(const ClassInfo* info, std::string_view name) {
  const MethodInfo* method = info ? info->FindMethod(name) : nullptr;
  return method && method->invoke ? method : nullptr;
}
}  // namespace

void Component::CallLater(std::string_view method, float delay) {
  if (const MethodInfo* m = Callable(classInfo_, method)) object_->scene().engine().calls().Schedule(*this, *m, delay);
}

void Component::CallRepeating(std::string_view method, float firstDelay, float period) {
  if (const MethodInfo* m = Callable(classInfo_, method))
    object_->scene().engine().calls().ScheduleRepeating(*this, *m, firstDelay, period);
}

void Component::CancelCalls() { object_->scene().engine().calls().CancelAll(*this); }

void Component::CancelCall(std::string_view method) {
  if (const MethodInfo* m = Callable(classInfo_, method)) object_->scene().engine().calls().Cancel(*this, *m);
}

bool Component::IsCallPending(std::string_view method) const {
  const MethodInfo* m = Callable(classInfo_, method);
  return m && object_->scene().engine().calls().IsPending(*this, *m);
}

bool Component::IsCallPending() const { return callCount_ > 0; }

void Component::SendMessage(std::string_view method) const { object_->SendMessage(method); }
void Component::SendMessage(std::string_view method, const MethodArg& arg) const { object_->SendMessage(method, arg); }

}  // namespace vm
