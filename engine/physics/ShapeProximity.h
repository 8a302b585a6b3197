#pragma once
// Nearest points, sphere overlaps and points inside, against the shapes colliders build, for
// OverlapSphere, explosion falloff, Collider::ClosestPoint and rays that start inside a shape. Solid
// shapes (boxes, balls, capsules) count their inside; meshes and height fields are surfaces.

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace vm {

class ShapeProximity {
 public:
  static btVector3 ClosestPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
  static bool OverlapsSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                             btScalar radius);
  // Whether the point is inside a solid shape or on its surface; never for a mesh or height field.
  static bool Contains(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
};

}  // namespace vm
