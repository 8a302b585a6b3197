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

  static std::optional<RaycastHit> RayCast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                           LayerMask mask = kDefaultQueryMask,
                                           QueryTriggers triggers = QueryTriggers::Ignore,
                                           const Transform* excluding = nullptr);
  static std::optional<RaycastHit> LineCast(Vector3 from, Vector3 to, LayerMask mask = kDefaultQueryMask,
                                            QueryTriggers triggers = QueryTriggers::Ignore,
                                            const Transform* excluding = nullptr);
  static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance = kInfinity, LayerMask mask = kDefaultQueryMask,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  static int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out,
                           LayerMask mask = kDefaultQueryMask, QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace vm
