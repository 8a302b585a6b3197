#include "engine/physics/RayQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace vm {

RayQuery::RayQuery(LayerMask mask, QueryTriggers triggers, const Transform* excluding)
    : mask_(mask.bits), triggers_(triggers == QueryTriggers::Collide), excluding_(excluding) {
  // A ray from inside a mesh meets the back of its far side: skip back faces, as solid shapes do.
  // Solid shapes are met in closed form by RayWalk; Bullet's casts meet only meshes and height fields.
  m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
}

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if ((static_cast<std::uint32_t>(object->getUserIndex2()) & mask_) == 0) return false;
  return triggers_ || object->hasContactResponse();
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
  const btCollisionObject* object = result.m_collisionObject;
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  Collider* hit = Collider::FromBulletObject(object, child);
  // A body's compound mixes layers: its parts are checked one by one.
  if (!hit || (RigidBody::FromBulletObject(object) && !LayerMask(mask_).Contains(hit->layer()))) return m_closestHitFraction;
  if (excluding_ && hit->transform().IsChildOf(*excluding_)) return m_closestHitFraction;
  m_closestHitFraction = result.m_hitFraction;
  m_collisionObject = object;
  collider = hit;
  normal = normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  return result.m_hitFraction;
}

}  // namespace vm
