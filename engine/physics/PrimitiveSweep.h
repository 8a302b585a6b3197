#pragma once
// PrimitiveSweep: where an upright capsule (or a ball) moving along a segment first touches a box, a
// ball or a capsule, in closed form. Shapes are taken as Bullet's own collision detection sees them:
// a core (a box shrunk by its margin, a segment, a point) grown by a radius, so a box's edges are
// rounded by its margin just as in Bullet's casts. The capsule's axis and a ball's centre sweep out
// a box or a segment round the target's core; the moving centre's ray against that grown by both
// radii is the answer: slabs and the edges' and corners' quadratics for a box, the quadratic of a
// cylinder and its end balls for a capsule or a ball.
//
// Where the moving capsule's axis is not parallel to one of the target's axes (a tipped box or
// capsule), or the two cores already cross at the start, it says Unhandled and the caller asks
// Bullet. A cast that starts with the surfaces touching or overlapping (cores apart) meets at 0.

#include <LinearMath/btTransform.h>

class btCollisionShape;
class btConvexShape;

namespace vm {

class PrimitiveSweep {
 public:
  enum class Outcome { Miss, Hit, Unhandled };
  struct Hit {
    btScalar fraction = 0;  // of the motion
    btVector3 normal;       // unit, from the target towards the moving shape
    btVector3 point;        // on the target's surface; where contact spans a stretch, its highest point
  };

  // `cast` an upright capsule (Bullet's Y capsule) or a ball, unturned, moving from `from` by `motion`.
  static Outcome Cast(const btConvexShape& cast, const btVector3& from, const btVector3& motion,
                      const btCollisionShape& target, const btTransform& pose, Hit& hit);
};

}  // namespace vm
