#pragma once
// The nearest-hit ray callback behind RayCast: filters by layer mask and triggers, and resolves a
// compound's child to its collider.

#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"

namespace vm {

class Collider;

class RayQuery final : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery(LayerMask mask, QueryTriggers triggers);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  std::uint32_t mask_;
  bool triggers_;
};

}  // namespace vm
