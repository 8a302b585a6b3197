#pragma once
// StraightRocket: an armed enemy's rocket, for now. It flies straight along its forward axis and is
// destroyed on its first contact, passing through its shooter's own colliders (it leaves from inside
// the shooter's capsule). It deals no damage and has no blast; a burnt-out rocket is destroyed after
// `life` seconds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vaultmire {

class StraightRocket : public vm::Component {
 public:
  float speed = 30;  // metres per second
  float life = 6;    // seconds before a rocket that met nothing is destroyed
  vm::Ref<vm::Transform> shooter;  // whose colliders it passes through; set at launch

  bool spent() const { return spent_; }

 protected:
  void OnFrame() override;

 private:
  float flown_ = 0;  // seconds in flight
  bool spent_ = false;
};

}  // namespace vaultmire
