#pragma once
// MeshCache: the engine's meshes uploaded once each, found again by the mesh they came from. An
// entry whose mesh has gone (a swapped body part freed) is rebuilt if its address comes back and
// dropped by Sweep.

#include <memory>
#include <unordered_map>

#include "engine/render-model/Mesh.h"
#include "render/GlObject.h"

namespace vm::render {

struct GpuMesh {
  GlVertexArray vertexArray;
  GlBuffer vertexBuffer;
  GlBuffer indexBuffer;
  int indexCount = 0;
  float groundPattern = 0;  // the mesh's
};

class MeshCache {
 public:
  // Attribute slots every mesh's vertex array uses; instance data follow from kInstanceSlot.
  static constexpr unsigned kPositionSlot = 0;
  static constexpr unsigned kNormalSlot = 1;
  static constexpr unsigned kInstanceSlot = 2;   // five slots: the model matrix's columns, the colour
  static constexpr unsigned kColourSlot = 7;     // the vertex colours

  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    GpuMesh gpu;
  };
  static GpuMesh Upload(const Mesh& mesh);

  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace vm::render
