#include "engine/render-model/MeshLibrary.h"

#include <array>

namespace vm {
namespace {

constexpr std::array<std::string_view, 6> kNames{"primitive:box",      "primitive:sphere", "primitive:capsule",
                                                 "primitive:cylinder", "primitive:cone",   "primitive:plane"};

using Primitives = std::array<std::shared_ptr<const Mesh>, kNames.size()>;

// A round primitive at 24 segments, with 12 and 6 segment stand-ins for when it is small on screen:
// a 12-gon strays from its circle by 3.4 % of the radius, about a pixel at 80 pixels across, and a
// hexagon by 13 %, a pixel at 16 across. A crowd of enemies costs a quarter of the triangles.
std::shared_ptr<const Mesh> Round(Mesh (*make)(int)) {
  Mesh mesh = make(24);
  mesh.coarser = {{std::make_shared<const Mesh>(make(12)), 80}, {std::make_shared<const Mesh>(make(6)), 16}};
  return std::make_shared<const Mesh>(std::move(mesh));
}

const Primitives& Built() {
  // A function-local static: built once, safely even if a loader thread asks first.
  static const Primitives primitives{
      std::make_shared<const Mesh>(Mesh::Box()), Round(&Mesh::Sphere),
      Round(&Mesh::Capsule),                     Round(&Mesh::Cylinder),
      Round(&Mesh::Cone),                        std::make_shared<const Mesh>(Mesh::Plane())};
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
