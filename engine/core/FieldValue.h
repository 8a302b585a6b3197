#pragma once
// A field value as scene files give it, before it is written into a component's member.

#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {

class Component;
class ObjectTemplate;
class SceneObject;

// A reference to an object by its path from the scene root (or from a template's root), not yet resolved.
struct ObjectPath {
  std::string path;
};

// A method binding as read from a file; the loader resolves `target` from `targetPath`.
struct BindingValue {
  std::string targetPath;
  SceneObject* target = nullptr;
  std::string component;
  std::string method;
  int argKind = 0;  // an ArgKind
  bool boolArg = false;
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
};

struct FieldValue {
  using List = std::vector<FieldValue>;
  std::variant<bool, int, float, std::string, Vector2, Vector3, Color, Quaternion, ObjectPath, SceneObject*,
               Component*, const ObjectTemplate*, BindingValue, List>
      data;
};

}  // namespace vm
