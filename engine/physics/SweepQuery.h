#pragma once
// The first-hit sweep callback behind SphereCast and the capsule mover: filters by layers and
// triggers, optionally ignores an object and a hierarchy, and drops hits the motion is already
// leaving (a ball resting on the floor may still slide along it). Given the room the cast covers, it
// turns away what lies out of its reach before Bullet's costly cast.

#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "engine/physics/QueryTriggers.h"

namespace vm {

class Collider;
class SweptCapsule;
class Transform;

class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepQuery(std::uint32_t layers, QueryTriggers triggers, const btVector3& direction);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  // What the query looks at whatever its room: layers, triggers, the object and hierarchy it ignores.
  bool Admits(const btCollisionObject& object) const;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

  const btCollisionObject* ignoreObject = nullptr;
  const Transform* ignoreHierarchy = nullptr;  // colliders of this object and its children
  const SweptCapsule* room = nullptr;

  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

 private:
  std::uint32_t layers_;
  bool triggers_;
  btVector3 direction_;
};

}  // namespace vm
