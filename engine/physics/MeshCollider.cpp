/*
 * Turns lists of vertices and indices into a static Bullet triangle mesh. BuildShape notes the
 * list lengths, has Check validate the contents, then makes scaled copies and wraps them for
 * Bullet. The shape refers to mesh_, which in turn refers to the copied arrays, so all three must
 * outlive it. ShapeChanged compares lengths only, hence Rebuild for values edited in place.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"

namespace vm {

VM_REGISTER_COMPONENT(MeshCollider) {
  c.BaseClass<Collider>();
  c.Field<&MeshCollider::vertices>("vertices");
  c.Field<&MeshCollider::indices>("indices");
}

namespace {
// Bullet indexes with int; far below that, a mesh this big is a broken file rather than a level.
constexpr std::size_t kMaxVertices = 1u << 22;
constexpr std::size_t kMaxIndices = 3u << 22;
}  // namespace

// Defined here because the header only declares btTriangleIndexVertexArray, and the unique_ptr
// member needs the full type to destroy it.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::ShapeChanged() const {
  return rebuildAsked_ || vertices.size() != builtVertexCount_ || indices.size() != builtIndexCount_;
}

bool MeshCollider::Check() const {
  const std::string where = "MeshCollider on \"" + object().name() + "\": ";
  if (vertices.empty() && indices.empty()) return false;  // not filled in yet: nothing to say
  if (indices.empty() || indices.size() % 3 != 0) {
    Log::Warning(where + std::to_string(indices.size()) + " indices do not make whole triangles");
    return false;
  }
  if (vertices.size() > kMaxVertices || indices.size() > kMaxIndices) {
    Log::Warning(where + "too large (" + std::to_string(vertices.size()) + " vertices, " +
                 std::to_string(indices.size()) + " indices)");
    return false;
  }
  // Bullet reads vertices through these indices without checking them, so one bad index would read
  // outside the array. The test for a negative comes first because the cast would turn it into a
  // huge number.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
      Log::Warning(where + "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is outside the " +
                   std::to_string(vertices.size()) + " vertices");
      return false;
    }
  // One test covers three axes: a NaN or infinity in any of them leaves the sum not finite, and
  // opposite infinities add up to NaN.
  for (const Vector3& v : vertices)
    if (!std::isfinite(v.x + v.y + v.z)) {
      Log::Warning(where + "a vertex is not a finite number");
      return false;
    }
  return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) {
  // Noted before Check, so a refused mesh does not keep reporting itself as changed.
  builtVertexCount_ = vertices.size();
  builtIndexCount_ = indices.size();
  rebuildAsked_ = false;
  if (!Check()) return nullptr;
  builtVertices_.clear();
  builtVertices_.reserve(vertices.size() * 3);
  // The scale goes into the vertices themselves, so the shape needs no local scaling of its own.
  for (const Vector3& v : vertices)
    for (int axis = 0; axis < 3; ++axis) builtVertices_.push_back(v[axis] * scale[axis]);
  // A copy, since the swap below must not touch the caller's list. It happens only for an odd
  // number of negative axes: (-1, 1, 1) multiplies to -1 and swaps, while (-1, -1, 1) is a half
  // turn and does not.
  builtIndices_ = indices;
  // A mirrored scale turns triangles inside out: swap two corners to keep their solid side.
  if (scale.x * scale.y * scale.z < 0)
    for (std::size_t i = 0; i < builtIndices_.size(); i += 3) std::swap(builtIndices_[i + 1], builtIndices_[i + 2]);
  // This keeps pointers into both built vectors, so neither may be resized while the shape is in
  // use.
  mesh_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(builtIndices_.size() / 3), builtIndices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), builtVertices_.data(), static_cast<int>(3 * sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

}  // namespace vm
