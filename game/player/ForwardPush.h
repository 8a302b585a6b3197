#pragma once
// ForwardPush: pushes its own rigid body along its forward axis every physics step, with a steady
// force of `speed`.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class RigidBody;
}

namespace vaultmire {

class ForwardPush : public vm::Component {
 public:
  float speed = 1;  // newtons

 protected:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  vm::Ref<vm::RigidBody> body_;
};

}  // namespace vaultmire
