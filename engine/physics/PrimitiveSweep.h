#pragma once
// PrimitiveSweep: where Bullet's convex cast of an upright capsule (or a ball) moving along a segment
// stops against a box, a ball or a capsule, worked out in closed form. Shapes are taken as Bullet's
// collision detection sees them: a core (a box shrunk by its margin, a segment, a point) grown by a
// radius, so a box's edges are rounded by its margin as in Bullet's casts. The mover's axis sweeps
// the target's core out into a box or a segment, and the mover's centre is measured against that
// exactly; the cast advances as Bullet's does (by the gap over the closing speed, until the gap is
// under a millimetre), so a move keeps the answers it had, without Bullet's iterated distance
// searches.
//
// Where the moving capsule's axis is not parallel to one of the target's axes (a tipped box or
// capsule), or the two cores already cross at the start, it says Unhandled and the caller asks
// Bullet.

#include <LinearMath/btTransform.h>

class btCollisionShape;
class btConvexShape;

namespace vm {

class PrimitiveSweep {
 public:
  enum class Outcome { Miss, Hit, Unhandled };
  struct Hit {
    btScalar fraction = 0;  // of the motion; within a millimetre's gap of the contact, as Bullet's
    btVector3 normal;       // unit, from the target towards the moving shape
    btVector3 point;        // on the target's surface; where contact spans a stretch, its highest point
  };

  // `cast` an upright capsule (Bullet's Y capsule) or a ball, unturned, moving from `from` by `motion`.
  static Outcome Cast(const btConvexShape& cast, const btVector3& from, const btVector3& motion,
                      const btCollisionShape& target, const btTransform& pose, Hit& hit);
};

}  // namespace vm
