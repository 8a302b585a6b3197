#include "game/damage/BatongHit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/Camera.h"
#include "game/core/RelayEvents.h"
#include "game/damage/BPHealthZpmbie.h"

namespace vaultmire {

void BatongHit::OnCreated() { colli = GetComponent<vm::Collider>(); }

void BatongHit::OnFirstFrame() {
  if (vm::Camera* camera = vm::Camera::main()) _camTrans = &camera->transform();
}

void BatongHit::OnCollisionStarted(const vm::Collision& collision) {
  // Contacts found in the same step as the hit still arrive after the collider went off.
  if (!colli || !colli->enabled()) return;
  vm::Collider* struck = collision.collider;
  if (!struck || struck->layer() != kEnemyBodyPartLayer) return;
  vm::Log::Info("Direct Hit at " + struck->object().name());
  const vm::Vector3 view = ViewDirection();
  // The enemy's health sits on its root; the nearest one above the part is that root.
  if (BPHealthZpmbie* health = struck->object().GetComponentInParent<BPHealthZpmbie>()) {
    health->DecreaseHealth(kDamage, &struck->transform(), kForceMultiplier, view, RelayEvents::kKillerPlayer);
    if (auto* body = health->GetComponent<vm::RigidBody>()) body->AddForce(view * impulse, vm::ForceMode::Impulse);
  }
  colli->SetEnabled(false);
}

// Without a main camera the weapon's own facing stands in for the view.
vm::Vector3 BatongHit::ViewDirection() {
  if (!_camTrans)
    if (vm::Camera* camera = vm::Camera::main()) _camTrans = &camera->transform();
  return _camTrans ? _camTrans->forward() : transform().forward();
}

}  // namespace vaultmire

using vaultmire::BatongHit;

VM_REGISTER_COMPONENT(BatongHit) { c.Field<&BatongHit::impulse>("impulse"); }
