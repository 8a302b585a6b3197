/*
 * Bullet's broadphase hands the objects it finds along the ray to process, which drops those the
 * query filters out and sends the rest to Offer or to Bullet's own test. Both report to the shared
 * query, whose m_closestHitFraction shrinks with accepted hits, so later ones must beat it.
 */
#include "engine/physics/RayWalk.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PrimitiveRay.h"
#include "engine/physics/RigidBody.h"

namespace vm {

RayWalk::RayWalk(RayQuery& query, const btVector3& from, const btVector3& to)
    : query_(query), from_(from), to_(to), direction_((to - from).normalized()), length_((to - from).length()) {
  // As Bullet's own walk sets itself up.
  for (int i = 0; i < 3; ++i) {
    // An axis the ray does not move along gets a huge inverse instead of a division by zero.
    m_rayDirectionInverse[i] = direction_[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction_[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = direction_.dot(to_ - from_);
}

bool RayWalk::process(const btBroadphaseProxy* proxy) {
  // Nothing can be nearer than a hit at the ray's very start.
  if (query_.m_closestHitFraction == btScalar(0)) return false;
  auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
  if (!query_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
  const btCollisionShape& shape = *object->getCollisionShape();
  const btTransform& pose = object->getWorldTransform();
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    // One child of another kind sends the whole compound to Bullet's test below.
    bool primitives = true;
    for (int i = 0; i < compound.getNumChildShapes() && primitives; ++i)
      primitives = PrimitiveRay::Handles(*compound.getChildShape(i));
    if (primitives) {
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        Offer(*object, *compound.getChildShape(i), pose * compound.getChildTransform(i), i);
      return true;
    }
  } else if (PrimitiveRay::Handles(shape)) {
    Offer(*object, shape, pose, -1);
    return true;
  }
  btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from_),
                                  btTransform(btMatrix3x3::getIdentity(), to_), object, &shape, pose, query_);
  return true;
}

void RayWalk::Offer(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                    int child) {
  const auto hit = PrimitiveRay::Cast(shape, pose, from_, direction_, length_);
  if (!hit) return;
  const btScalar fraction = hit->distance / length_;
  // On a tie the earlier hit stays: 5 along a ray of 20 gives 0.25, which does not replace 0.25.
  if (!(fraction < query_.m_closestHitFraction)) return;
  // The child index travels as the triangle index, where addSingleResult looks for it to find the
  // part's collider.
  btCollisionWorld::LocalShapeInfo info{-1, child};
  btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, hit->normal, fraction);
  query_.addSingleResult(result, true);
}

}  // namespace vm
