#include "engine/render-model/MeshLibrary.h"

#include <array>

namespace vm {
namespace {

constexpr std::array<std::string_view, 6> kNames{"primitive:box",      "primitive:sphere", "primitive:capsule",
                                                 "primitive:cylinder", "primitive:cone",   "primitive:plane"};

using Primitives = std::array<std::shared_ptr<const Mesh>, kNames.size()>;

const Primitives& Built() {
  // A function-local static: built once, safely even if a loader thread asks first.
  static const Primitives primitives{
      std::make_shared<const Mesh>(Mesh::Box()),      std::make_shared<const Mesh>(Mesh::Sphere()),
      std::make_shared<const Mesh>(Mesh::Capsule()),  std::make_shared<const Mesh>(Mesh::Cylinder()),
      std::make_shared<const Mesh>(Mesh::Cone()),     std::make_shared<const Mesh>(Mesh::Plane())};
  return primitives;
}

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return Built()[i];
  return nullptr;
}

std::span<const std::string_view> MeshLibrary::PrimitiveNames() { return kNames; }

}  // namespace vm
