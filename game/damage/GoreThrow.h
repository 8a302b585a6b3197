#pragma once
// GoreThrow: on a reusable piece of gore. Each time it is enabled it turns the piece to a random
// heading and throws it forward and up; when disabled it puts the piece back at its parent's origin,
// at rest, ready for the next throw.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class RigidBody;
}

namespace vaultmire {

class GoreThrow : public vm::Component {
 public:
  float force = 0;          // newton-seconds forward; half of it upward
  vm::Ref<vm::RigidBody> rb;  // its own, taken at creation

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

 private:
  // The throw lands at the next physics step: a body enabled after this component has joined the
  // world by then, where an impulse now would be lost.
  bool throwPending_ = false;
};

}  // namespace vaultmire
