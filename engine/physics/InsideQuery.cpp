/*
 * Answers which collider holds a given point, as a callback for a broadphase box query. Each proxy
 * goes through cheap tests on layer bits and triggers before Holds makes the exact one, and the
 * first match is kept in `collider`. That is the first in the order of the walk, not the nearest.
 * Nothing resets `collider`, so each question needs a new query object.
 */
#include "engine/physics/InsideQuery.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace vm {

InsideQuery::InsideQuery(std::uint32_t layers, QueryTriggers triggers, const Transform* excluding, Vector3 point)
    : layers_(layers), triggers_(triggers == QueryTriggers::Collide), excluding_(excluding), point_(point) {}

bool InsideQuery::process(const btBroadphaseProxy* proxy) {
  if (collider) return false;  // the tree walk does not stop for the answer
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if ((static_cast<std::uint32_t>(object->getUserIndex2()) & layers_) == 0) return true;
  if (!triggers_ && !object->hasContactResponse()) return true;
  if (const RigidBody* body = RigidBody::FromBulletObject(object)) {
    // A body's compound mixes layers: its parts are checked one by one.
    for (Collider* part : body->colliders()) {
      // Shifting the mask down by the part's layer brings that layer's bit to the bottom: mask 5
      // (layers 0 and 2) shifted by 2 leaves 1, so a part on layer 2 goes on to Holds.
      if (((layers_ >> part->layer()) & 1u) && Holds(*part)) {
        collider = part;
        break;
      }
    }
  } else if (Collider* solo = Collider::FromBulletObject(object, -1); solo && Holds(*solo)) {
    collider = solo;
  }
  return collider == nullptr;
}

bool InsideQuery::Holds(const Collider& candidate) const {
  if (excluding_ && candidate.transform().IsChildOf(*excluding_)) return false;
  return candidate.Contains(point_);
}

}  // namespace vm
