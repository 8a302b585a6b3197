/*
 * Filters and records the hits of one Bullet convex sweep. Bullet asks needsCollision about a
 * candidate before casting against it, then hands what the cast touches to addSingleResult, which
 * keeps the nearest acceptable hit in collider, normal and point. The ignore fields and room must
 * therefore be set before the sweep, and the results count only if collider is non-null.
 */
#include "engine/physics/SweepQuery.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SweptCapsule.h"

namespace vm {
namespace {
const Transform* OwnerOf(const btCollisionObject& object) {
  if (const RigidBody* body = RigidBody::FromBulletObject(&object)) return &body->transform();
  const Collider* collider = Collider::FromBulletObject(&object, -1);
  return collider ? &collider->transform() : nullptr;
}
}  // namespace

SweepQuery::SweepQuery(std::uint32_t layers, QueryTriggers triggers, const btVector3& direction)
    : layers_(layers), triggers_(triggers == QueryTriggers::Collide), direction_(direction) {}

bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The cheap filters run first, so the room is measured only for objects the query wants.
  return Admits(*object) && (!room || room->MayReach(*object));
}

bool SweepQuery::Admits(const btCollisionObject& object) const {
  if (&object == ignoreObject) return false;
  if ((static_cast<std::uint32_t>(object.getUserIndex2()) & layers_) == 0) return false;
  if (!triggers_ && !object.hasContactResponse()) return false;
  if (!ignoreHierarchy) return true;
  const Transform* owner = OwnerOf(object);
  // With a hierarchy to ignore, an object whose owner can't be found is refused too.
  return owner && !owner->IsChildOf(*ignoreHierarchy);
}

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
  const btCollisionObject* object = result.m_hitCollisionObject;
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  Collider* hit = Collider::FromBulletObject(object, child);
  if (!hit) return m_closestHitFraction;
  // A body was admitted as a whole, so the collider actually struck is checked again for layer and
  // hierarchy. Returning the old fraction drops the hit without shortening the sweep.
  if (RigidBody::FromBulletObject(object)) {
    if (((layers_ >> hit->layer()) & 1u) == 0) return m_closestHitFraction;
    if (ignoreHierarchy && hit->transform().IsChildOf(*ignoreHierarchy)) return m_closestHitFraction;
  }
  const btVector3 n =
      normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  // Sweeping along +X, a floor normal (0, 1, 0) gives 0 and is dropped, while a wall normal (-1,
  // 0, 0) gives -1 and counts.
  if (n.dot(direction_) > -1e-4f) return m_closestHitFraction;  // moving away from it, or along it
  m_closestHitFraction = result.m_hitFraction;
  collider = hit;
  normal = n;
  point = result.m_hitPointLocal;  // Bullet gives the contact in world space here
  return result.m_hitFraction;
}

}  // namespace vm
