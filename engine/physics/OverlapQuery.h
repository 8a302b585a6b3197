#pragma once
// The broadphase callback behind OverlapSphere: exact sphere tests on what the bounds let through,
// writing into the caller's vector.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/QueryTriggers.h"

namespace vm {

class Collider;

class OverlapQuery final : public btBroadphaseAabbCallback {
 public:
  OverlapQuery(std::vector<Collider*>& out, std::uint32_t layers, QueryTriggers triggers, Vector3 centre, float radius);
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  void Test(Collider& collider);

  std::vector<Collider*>& out_;
  std::uint32_t layers_;
  bool triggers_;
  Vector3 centre_;
  float radius_;
};

}  // namespace vm
