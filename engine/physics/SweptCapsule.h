#pragma once
// SweptCapsule: the room an upright capsule (or a ball, of no height) covers moving along a
// segment, for turning colliders away before Bullet's cast, which is costly even when it misses.
// MayReach() says false only for a collider whose surface stays more than a centimetre from the
// moving one all the way; Bullet's cast reports a hit only once the two overlap, so it would have
// missed too. Upright capsules (the other movers) are measured axis to axis, anything else by its
// bounding box.

#include <btBulletCollisionCommon.h>

namespace vm {

class SweptCapsule {
 public:
  SweptCapsule(const btVector3& from, const btVector3& motion, btScalar radius, btScalar halfHeight);
  bool MayReach(const btCollisionObject& object) const;
  // The swept volume's bounds, with the slack.
  const btVector3& low() const { return low_; }
  const btVector3& high() const { return high_; }

 private:
  bool MayReachUpright(const btVector3& centre, btScalar radius, btScalar halfHeight) const;
  bool MayReachBox(const btVector3& low, const btVector3& high) const;

  btVector3 from_;
  btVector3 motion_;
  btScalar radius_;
  btScalar halfHeight_;
  btVector3 low_;  // the swept volume's bounds, with the slack
  btVector3 high_;
};

}  // namespace vm
