#pragma once
// GrenadeBox: the pooled box of grenades a dying enemy drops. Handed out it spins for its life time
// and goes back to the pool if the player does not walk into it first.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class GrenadeBox : public vm::Component {
 public:
  static constexpr int kGrenades = 1;  // the pickup kind it hands over

  int time = 10;
  vm::Ref<vm::Transform> _transform;

  void AmmoGiven();
  vm::Routine LifeTime();
  bool collectable() const { return collectable_; }

 protected:
  void OnFirstFrame() override;
  void OnTriggerEntered(vm::Collider& other) override;

 private:
  void Leave();

  bool collectable_ = false;
};

}  // namespace vaultmire
