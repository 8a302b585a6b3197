#pragma once
// The parsed, checked form of scene and template files: what to build, before anything is built.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldValue.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {

struct ClassInfo;
struct FieldInfo;

struct ComponentDescription {
  const ClassInfo* type = nullptr;
  bool enabled = true;
  std::vector<std::pair<const FieldInfo*, FieldValue>> fields;  // in file order; ObjectPath values unresolved
};

struct ObjectDescription {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position{0, 0, 0};   // local to the parent
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  std::vector<ComponentDescription> components;
  std::vector<ObjectDescription> children;
  // Set on the root of a template copy: paths in its own fields resolve from this object.
  bool templateRoot = false;
  std::string source;  // "file: object path", for messages
};

struct SceneDescription {
  std::string name;
  std::filesystem::path file;
  std::vector<ObjectDescription> roots;
};

// An object template: a spec that CreateFrom copies, deeply, as many times as asked.
class ObjectTemplate {
 public:
  ObjectTemplate(std::string path, ObjectDescription root) : path_(std::move(path)), root_(std::move(root)) {}
  const std::string& path() const { return path_; }
  const ObjectDescription& root() const { return root_; }

 private:
  std::string path_;
  ObjectDescription root_;
};

}  // namespace vm
