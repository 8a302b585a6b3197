#include "game/player/ForwardPush.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace vaultmire {

void ForwardPush::OnFirstFrame() { body_ = GetComponent<vm::RigidBody>(); }

void ForwardPush::OnPhysicsStep() {
  // Steps can run before the first frame of a body made this frame: look it up then too.
  if (!body_) body_ = GetComponent<vm::RigidBody>();
  if (vm::RigidBody* body = body_.Get()) body->AddForce(transform().forward() * speed);
}

}  // namespace vaultmire

using vaultmire::ForwardPush;

VM_REGISTER_COMPONENT(ForwardPush) { c.Field<&ForwardPush::speed>("speed"); }
