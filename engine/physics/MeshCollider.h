#pragma once
// MeshCollider: a static triangle mesh, given in code (or in a scene file as lists). Triangles are
// solid from the side their corners run clockwise when seen from, so rays from behind or inside pass
// through. It never moves with a rigid body.
//
// The world rebuilds the mesh when the lists change length or the scale changes; after editing
// values in place, call Rebuild().

#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace vm {

class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  std::vector<Vector3> vertices;
  std::vector<int> indices;  // three per triangle, into vertices

  void Rebuild() { rebuildAsked_ = true; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
  bool ShapeChanged() const override;
  Vector3 LocalShapeOrigin() const override { return Vector3(0, 0, 0); }
  bool CanJoinBody() const override { return false; }

 private:
  bool Check() const;

  std::vector<float> builtVertices_;  // scaled copies Bullet reads from
  std::vector<int> builtIndices_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;
  std::size_t builtVertexCount_ = 0;
  std::size_t builtIndexCount_ = 0;
  bool rebuildAsked_ = false;
};

}  // namespace vm
