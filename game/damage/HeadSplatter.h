#pragma once
// HeadSplatter: on a piece of a burst head. Each time it is enabled (a made copy: as it is made) it
// throws the piece in the next frame away from the player's view and upward, spinning; a piece whose
// collider is switched off by then stays where it is. When disabled it puts the piece back where its
// template placed it, at rest, ready for a pooled copy's next throw.

#include "engine/core/Component.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class HeadSplatter : public vm::Component {
 public:
  static constexpr float kSpinFactor = 15;

  float impulse = 0;  // newton-seconds per unit of the throw's direction

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  void Throw();

  vm::Vector3 restPosition_{0, 0, 0};  // local, as the template placed the piece
  vm::Quaternion restRotation_ = vm::QuaternionIdentity();
  bool throwPending_ = false;
};

}  // namespace vaultmire
