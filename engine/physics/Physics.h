#pragma once
// Physics: the queries of the running engine's world (Engine::Current()), for code that has no engine
// at hand. See PhysicsWorld for what each does.

#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace vm {

class Physics {
 public:
  static PhysicsWorld& world();

  // Without a mask, a query looks through the world's defaultQueryMask(). `excluding`: see PhysicsWorld.
  static std::optional<RaycastHit> RayCast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity);
  static std::optional<RaycastHit> RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers = QueryTriggers::Ignore,
                                           const Transform* excluding = nullptr);
  static std::optional<RaycastHit> LineCast(Vector3 from, Vector3 to);
  static std::optional<RaycastHit> LineCast(Vector3 from, Vector3 to, LayerMask mask,
                                            QueryTriggers triggers = QueryTriggers::Ignore,
                                            const Transform* excluding = nullptr);
  static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance = kInfinity);
  static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              LayerMask mask, QueryTriggers triggers = QueryTriggers::Ignore);
  static int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out);
  static int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                           QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace vm
