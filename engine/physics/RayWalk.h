#pragma once
// RayWalk: the nearest hit of a ray over what Bullet's broadphase finds along it. Boxes, balls and
// capsules (alone or as parts of a body) are met in closed form by PrimitiveRay; meshes and height
// fields by Bullet's own ray test. The nearest hit so far, its collider and normal, live in the
// RayQuery, which also decides what the ray looks at.

#include <btBulletCollisionCommon.h>

#include "engine/physics/RayQuery.h"

namespace vm {

class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(RayQuery& query, const btVector3& from, const btVector3& to);
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  void Offer(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int child);

  RayQuery& query_;
  btVector3 from_;
  btVector3 to_;
  btVector3 direction_;
  btScalar length_;
};

}  // namespace vm
