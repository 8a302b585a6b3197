#pragma once
// MeshLibrary: the shared primitive meshes by name ("primitive:box", "primitive:sphere",
// "primitive:capsule", "primitive:cylinder", "primitive:cone", "primitive:plane"), as scene files
// name them in a renderer's "mesh" field. Each is built once, on first use, and never changes.

#include <memory>
#include <span>
#include <string_view>

#include "engine/render-model/Mesh.h"

namespace vm {

class MeshLibrary {
 public:
  // nullptr for a name that is not a primitive.
  static std::shared_ptr<const Mesh> Find(std::string_view name);
  static std::span<const std::string_view> PrimitiveNames();
};

}  // namespace vm
