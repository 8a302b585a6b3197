#pragma once
// Nearest points and sphere overlaps against the shapes colliders build, for OverlapSphere, explosion
// falloff and Collider::ClosestPoint. Solid shapes count their inside; meshes and height fields are
// surfaces.

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace vm {

class ShapeProximity {
 public:
  static btVector3 ClosestPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
  static bool OverlapsSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                             btScalar radius);
};

}  // namespace vm
