/*
 * Maps a mesh's address to its buffers on the GPU, uploading on first use. A weak pointer beside
 * each entry tells whether the address still means the same mesh, without keeping that mesh alive.
 * Get and Sweep can both delete OpenGL objects, so they need the context current.
 */
#include "render/MeshCache.h"

#include <vector>

#include "render/Gl.h"

namespace vm::render {

// The mesh must not be null. The reference holds until Sweep erases the entry, since the map's
// growth does not move its elements.
const GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& entry = entries_[mesh.get()];
  // A new mesh may be given a freed one's address; the old weak pointer then locks to null and the
  // entry is rebuilt. Changes made inside a living mesh are not noticed.
  if (entry.gpu.vertexArray && entry.source.lock() == mesh) return entry.gpu;
  entry.gpu = {};  // freed first: a rebuild never holds both copies at once
  entry.source = mesh;
  entry.gpu = Upload(*mesh);
  return entry.gpu;
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired())
      it = entries_.erase(it);
    else
      ++it;
  }
}

GpuMesh MeshCache::Upload(const Mesh& mesh) {
  // Interleaved position, normal and colour; a mesh without normals gets them pointing up, one
  // without colours white.
  constexpr int kFloats = 10;
  std::vector<float> vertices;
  vertices.reserve(mesh.positions.size() * kFloats);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vector3 p = mesh.positions[i];
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
  }
  GpuMesh gpu;
  gpu.indexCount = static_cast<int>(mesh.indices.size());
  gpu.groundPattern = mesh.groundPattern;
  gpu.vertexArray = GlVertexArray::Make();
  glBindVertexArray(gpu.vertexArray.get());
  gpu.vertexBuffer = GlBuffer::Make();
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPositionSlot);
  glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, kFloats * sizeof(float), nullptr);
  glEnableVertexAttribArray(kNormalSlot);
  glVertexAttribPointer(kNormalSlot, 3, GL_FLOAT, GL_FALSE, kFloats * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kColourSlot);
  glVertexAttribPointer(kColourSlot, 4, GL_FLOAT, GL_FALSE, kFloats * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
  gpu.indexBuffer = GlBuffer::Make();
  // The vertex array records this binding, so it is made while that array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Unbound so that later index buffer binds cannot alter this mesh's array.
  glBindVertexArray(0);
  return gpu;
}

}  // namespace vm::render
