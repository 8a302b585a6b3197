/*
 * Forwards each static query to the current engine's physics world, looked up afresh on every
 * call, so no world is cached here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"

namespace vm {

// Of() makes the world on first use, so a query may be what creates it.
PhysicsWorld& Physics::world() { return PhysicsWorld::Of(Engine::Current()); }

std::optional<RaycastHit> Physics::RayCast(Vector3 origin, Vector3 direction, float maxDistance) {
  return world().RayCast(origin, direction, maxDistance);
}

// The world normalizes `direction`, so its length does not matter: (0, 0, 5) with maxDistance 10
// reaches 10 units, not 50.
std::optional<RaycastHit> Physics::RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers, const Transform* excluding) {
  return world().RayCast(origin, direction, maxDistance, mask, triggers, excluding);
}

std::optional<RaycastHit> Physics::LineCast(Vector3 from, Vector3 to) { return world().LineCast(from, to); }

// Becomes a ray as long as the gap: (0, 0, 0) to (3, 4, 0) casts 5 units. Points within 1e-6 of
// each other hit nothing.
std::optional<RaycastHit> Physics::LineCast(Vector3 from, Vector3 to, LayerMask mask, QueryTriggers triggers,
                                            const Transform* excluding) {
  return world().LineCast(from, to, mask, triggers, excluding);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance) {
  return world().SphereCast(origin, radius, direction, maxDistance);
}

// A radius of zero or less falls back to RayCast, which also reports a solid collider holding the
// origin.
std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              LayerMask mask, QueryTriggers triggers) {
  return world().SphereCast(origin, radius, direction, maxDistance, mask, triggers);
}

int Physics::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out) {
  return world().OverlapSphere(centre, radius, out);
}

// `out` is emptied even when a negative or non-finite radius makes this return 0.
int Physics::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                           QueryTriggers triggers) {
  return world().OverlapSphere(centre, radius, out, mask, triggers);
}

}  // namespace vm
