/*
 * Turns a binding read from a scene file into calls on a live object. Write copies the loaded
 * fields in; Invoke later resolves the target handle and matches class and method by name among
 * its components. A plain method runs at once, while a routine is handed to the engine's
 * scheduler.
 */
#include "engine/core/MethodBinding.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/RoutineScheduler.h"

namespace vm {

MethodArg MethodBinding::BoundArg() const {
  switch (argKind) {
    case ArgKind::Bool: return MethodArg::Bool(boolArg);
    case ArgKind::Int: return MethodArg::Int(intArg);
    case ArgKind::Float: return MethodArg::Float(floatArg);
    case ArgKind::String: return MethodArg::String(stringArg);
    case ArgKind::None: break;
  }
  return MethodArg::None();
}

bool MethodBinding::Invoke() const { return Invoke(BoundArg()); }

bool MethodBinding::Invoke(const MethodArg& arg) const {
  SceneObject* object = target.Get();
  if (!object) return false;
  bool called = false;
  // By index: the call may add components to the target.
  for (std::size_t i = 0; i < object->components().size(); ++i) {
    Component& c = *object->components()[i];
    const ClassInfo* info = c.classInfo();
    // Destruction is tested for each component, since a call made earlier in this loop may have
    // requested it.
    if (!info || c.object().destroyRequested() || (!component.empty() && info->name != component)) continue;
    const MethodInfo* m = info->FindMethod(method);
    if (!m) continue;
    if (m->invoke) {
      // The call stands left of the || so that an earlier success does not skip it.
      called = m->invoke(c, arg) || called;
    } else if (m->makeRoutine && object->activeInHierarchy()) {
      // An inactive target starts no routine, and that match alone leaves the result false.
      Routine routine;
      if (m->makeRoutine(c, arg, routine)) {
        object->scene().engine().routines().Start(c, std::move(routine), m);
        called = true;
      }
    }
  }
  return called;
}

void FieldTraits<MethodBinding>::Write(MethodBinding& m, const FieldValue& v) {
  // Throws std::bad_variant_access if the value is not a binding. The target must be resolved by
  // now, as targetPath is not copied.
  const BindingValue& b = std::get<BindingValue>(v.data);
  m.target = Ref<SceneObject>(b.target);
  m.component = b.component;
  m.method = b.method;
  m.argKind = static_cast<ArgKind>(b.argKind);
  m.boolArg = b.boolArg;
  m.intArg = b.intArg;
  m.floatArg = b.floatArg;
  m.stringArg = b.stringArg;
}

}  // namespace vm
