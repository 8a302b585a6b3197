#include "game/damage/HeadSplatter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/Camera.h"

namespace vaultmire {

void HeadSplatter::OnCreated() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

// Thrown in the first frame after: a made copy's body has joined the world by then.
void HeadSplatter::OnEnabled() { throwPending_ = true; }

void HeadSplatter::OnFrame() {
  if (!throwPending_) return;
  throwPending_ = false;
  Throw();
}

void HeadSplatter::Throw() {
  const vm::Collider* collider = GetComponent<vm::Collider>();
  vm::RigidBody* body = GetComponent<vm::RigidBody>();
  if (!collider || !collider->enabled() || !body) return;
  // Without a main camera the piece is thrown straight up.
  const vm::Camera* camera = vm::Camera::main();
  const vm::Vector3 away = camera ? camera->transform().forward() : vm::Vector3(0, 0, 0);
  body->AddForce((away + 2.0f * vm::Vector3(0, 1, 0)) * impulse, vm::ForceMode::Impulse);
  body->AddTorque(transform().up() * impulse * kSpinFactor, vm::ForceMode::Impulse);
}

void HeadSplatter::OnDisabled() {
  throwPending_ = false;
  transform().SetLocalPosition(restPosition_);
  transform().SetLocalRotation(restRotation_);
  // The last throw's speed and spin would add to the next one.
  if (vm::RigidBody* body = GetComponent<vm::RigidBody>()) {
    body->SetVelocity(vm::Vector3(0, 0, 0));
    body->SetAngularVelocity(vm::Vector3(0, 0, 0));
  }
}

}  // namespace vaultmire

using vaultmire::HeadSplatter;

VM_REGISTER_COMPONENT(HeadSplatter) { c.Field<&HeadSplatter::impulse>("impulse"); }
