#include "game/core/GameLayers.h"
#include "game/damage/Blast.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/pools/ExplosionPool.h"

namespace vaultmire {

int Blast::Detonate(vm::Vector3 origin, const Settings& settings, const vm::ObjectTemplate* explosion,
                     std::vector<vm::Collider*>& hits) {
  if (explosion) ExplosionPool::Current().Show(*explosion, origin + vm::Vector3(0, settings.effectLift, 0));
  // Bodies moved since the last step (one just spawned, one just thrown) are met where they stand now.
  vm::Physics::world().SyncTransforms();
  vm::Physics::OverlapSphere(origin, settings.radius, hits, vm::LayerMask::Everything());
  int kills = 0;
  for (vm::Collider* part : hits)
    if (part->attachedRigidbody() && part->object().layer() == GameLayers::kEnemyBodyPart &&
        !part->object().CompareTag("WormHead"))
      kills += HitPart(*part, origin, settings);
  return kills;
}

void Blast::Prepare(const vm::ObjectTemplate* explosion) {
  if (explosion) ExplosionPool::Current().Reserve(*explosion);
}

bool Blast::HitPart(vm::Collider& part, vm::Vector3 origin, const Settings& settings) {
  vm::Transform& at = part.transform();
  bool killed = false;
  // The nearest health above the part, not the hierarchy's top: a body under some other parent
  // (a parked one under the pool) still finds its own, and a stray body part without one is pushed only.
  if (auto* health = part.object().GetComponentInParent<BodyPartHealth>()) {
    const bool wasDead = health->Dead;
    health->DecreaseHealth(settings.damage, &at, kGunForce, at.position() - origin, EventRelay::kKillerPlayer);
    killed = !wasDead && health->Dead;
  }
  // Read after the hit: a killing hit has just made the body a ragdoll, and only then does it move.
  if (vm::RigidBody* body = part.attachedRigidbody())
    body->AddExplosionForce(settings.power, origin, settings.radius, kLift);
  return killed;
}

}  // namespace vaultmire
