#pragma once
// The nearest-hit ray result behind RayCast (see RayWalk): filters by layer mask, triggers and an excluded
// hierarchy, and resolves a compound's child to its collider.

#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"

namespace vm {

class Collider;
class Transform;

class RayQuery final : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery(LayerMask mask, QueryTriggers triggers, const Transform* excluding);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  std::uint32_t mask_;
  bool triggers_;
  const Transform* excluding_;  // colliders of this object and its children are passed through
};

}  // namespace vm
