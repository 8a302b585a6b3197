#pragma once
// MethodBinding: a call set up in a scene file, such as a button's click: a target object, the
// component class on it (empty: every component there that has the method), a registered method and
// an optional fixed argument. Scene files write it as
//   {"target": "Game Manager", "component": "ButtonsHandler", "method": "NextLevel", "arg": 2}

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace vm {

class SceneObject;

struct MethodBinding {
  Ref<SceneObject> target;
  std::string component;
  std::string method;
  ArgKind argKind = ArgKind::None;  // the fixed argument, if any
  bool boolArg = false;
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;

  MethodArg BoundArg() const;
  // Calls with the fixed argument. False when the target is gone or nothing there has the method.
  bool Invoke() const;
  // Calls with an argument given at the moment (a held control passes true on press, false on release).
  bool Invoke(const MethodArg& arg) const;
};

template <>
struct FieldTraits<MethodBinding> {
  static FieldType Type() { return {FieldKind::Binding}; }
  static void Write(MethodBinding& m, const FieldValue& v);
};

}  // namespace vm
