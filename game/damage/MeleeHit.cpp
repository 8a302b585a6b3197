#include "game/core/GameLayers.h"
#include "game/damage/MeleeHit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/Camera.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"

namespace vaultmire {

void MeleeHit::OnCreated() { colli = GetComponent<vm::Collider>(); }

void MeleeHit::OnFirstFrame() {
  if (vm::Camera* camera = vm::Camera::main()) _camTrans = &camera->transform();
}

void MeleeHit::OnCollisionStarted(const vm::Collision& collision) {
  // Contacts found in the same step as the hit still arrive after the collider went off.
  if (!colli || !colli->enabled()) return;
  vm::Collider* struck = collision.collider;
  if (!struck || struck->layer() != GameLayers::kEnemyBodyPart) return;
  vm::Log::Info("Direct Hit at " + struck->object().name());
  const vm::Vector3 view = ViewDirection();
  // The enemy's health sits on its root; the nearest one above the part is that root.
  if (BodyPartHealth* health = struck->object().GetComponentInParent<BodyPartHealth>()) {
    health->DecreaseHealth(kDamage, &struck->transform(), kForceMultiplier, view, EventRelay::kKillerPlayer);
    if (auto* body = health->GetComponent<vm::RigidBody>()) body->AddForce(view * impulse, vm::ForceMode::Impulse);
  }
  colli->SetEnabled(false);
}

// Without a main camera the weapon's own facing stands in for the view.
vm::Vector3 MeleeHit::ViewDirection() {
  if (!_camTrans)
    if (vm::Camera* camera = vm::Camera::main()) _camTrans = &camera->transform();
  return _camTrans ? _camTrans->forward() : transform().forward();
}

}  // namespace vaultmire

using vaultmire::MeleeHit;

VM_REGISTER_COMPONENT(MeleeHit) { c.Field<&MeleeHit::impulse>("impulse"); }
