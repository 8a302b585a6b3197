#pragma once
// PrimitiveRay: where a ray first meets a box, ball or capsule, in closed form (slabs for a box,
// the quadratic for a ball and for a capsule's cylinder and end balls). Exact to rounding, grazing
// edges and faces included, where Bullet's convex casts stop short or pass through near a rim.
// A ray that starts inside or on the shape meets it at distance 0.

#include <LinearMath/btTransform.h>

#include <optional>

class btCollisionShape;

namespace vm {

class PrimitiveRay {
 public:
  struct Hit {
    btScalar distance;
    btVector3 normal;  // unit, against the ray at distance 0
  };

  // Whether the shape is one this answers for.
  static bool Handles(const btCollisionShape& shape);
  // The first meeting within `length` along the unit `direction`; nothing for a shape it does not handle.
  static std::optional<Hit> Cast(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                                 const btVector3& direction, btScalar length);
};

}  // namespace vm
