/*
 * Registers the box's fields and builds its Bullet shape from size and scale; center is left out
 * of the shape and reported through LocalShapeOrigin.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"
#include "engine/physics/BulletConvert.h"

namespace vm {

VM_REGISTER_COMPONENT(BoxCollider) {
  c.BaseClass<Collider>();
  c.Field<&BoxCollider::center>("center");
  c.Field<&BoxCollider::size>("size");
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) {
  builtSize_ = size;
  const Vector3 half = glm::abs(size * scale) * 0.5f;
  // The halves are non-negative, so infinities cannot cancel in the sum and one check covers all
  // three.
  if (!std::isfinite(half.x + half.y + half.z)) {
    Log::Warning("BoxCollider on \"" + object().name() + "\": its size is not a finite number");
    return nullptr;
  }
  return std::make_unique<btBoxShape>(ToBullet(glm::max(half, Vector3(1e-4f))));
}

}  // namespace vm
