/*
 * Launches a piece of gore once per enabling: OnEnabled turns it and raises throwPending_, the
 * next physics step spends that flag on the throw, and OnDisabled clears both flag and motion.
 */
#include "game/damage/GoreThrow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"

namespace vaultmire {

void GoreThrow::OnCreated() { rb = GetComponent<vm::RigidBody>(); }

void GoreThrow::OnEnabled() {
  transform().Rotate(vm::Vector3(0, 1, 0), static_cast<float>(vm::Random::Range(0, 360)), vm::Space::Self);
  throwPending_ = true;
}

void GoreThrow::OnPhysicsStep() {
  if (!throwPending_) return;
  throwPending_ = false;
  // The flag is already down, so a piece with no body in the world misses this throw for good.
  if (!rb || !rb->inWorld()) return;
  rb->AddForce(transform().forward() * force, vm::ForceMode::Impulse);
  // A force of 10 gives 10 forward and 5 up.
  rb->AddForce(transform().up() * (force / 2), vm::ForceMode::Impulse);
}

void GoreThrow::OnDisabled() {
  throwPending_ = false;
  transform().SetLocalPosition(vm::Vector3(0, 0, 0));
  transform().SetLocalRotation(vm::QuaternionIdentity());
  // The last throw's speed and spin would add to the next one.
  if (rb) {
    rb->SetVelocity(vm::Vector3(0, 0, 0));
    rb->SetAngularVelocity(vm::Vector3(0, 0, 0));
  }
}

}  // namespace vaultmire

using vaultmire::GoreThrow;

VM_REGISTER_COMPONENT(GoreThrow) { c.Field<&GoreThrow::force>("force"); }
