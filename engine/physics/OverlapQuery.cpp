/*
 * Collects the colliders that touch a sphere, as a callback for a broadphase box query. Layer bits
 * and triggers are tested first, then Test makes the exact check and appends to the caller's
 * vector, which is never cleared here. Unlike a search for one answer, process returns true
 * throughout.
 */
#include "engine/physics/OverlapQuery.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace vm {

OverlapQuery::OverlapQuery(std::vector<Collider*>& out, std::uint32_t layers, QueryTriggers triggers, Vector3 centre,
                           float radius)
    : out_(out), layers_(layers), triggers_(triggers == QueryTriggers::Collide), centre_(centre), radius_(radius) {}

bool OverlapQuery::process(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if ((static_cast<std::uint32_t>(object->getUserIndex2()) & layers_) == 0) return true;
  if (!triggers_ && !object->hasContactResponse()) return true;
  if (const RigidBody* body = RigidBody::FromBulletObject(object)) {
    // The object's layer bits only show that some part may match, so each part's own layer is
    // tested again.
    for (Collider* part : body->colliders())
      if ((layers_ >> part->layer()) & 1u) Test(*part);
  } else if (Collider* collider = Collider::FromBulletObject(object, -1)) {
    Test(*collider);
  }
  return true;
}

void OverlapQuery::Test(Collider& collider) {
  if (collider.OverlapsSphere(centre_, radius_)) out_.push_back(&collider);
}

}  // namespace vm
