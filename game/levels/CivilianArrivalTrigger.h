#pragma once
// CivilianArrivalTrigger: a trigger volume that tells the level controller once that a civilian has arrived,
// then switches its own collider off.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vaultmire {

class LevelController;

class CivilianArrivalTrigger : public vm::Component {
 public:
  vm::Ref<LevelController> levelController;

 protected:
  void OnFirstFrame() override;
  void OnTriggerEntered(vm::Collider& other) override;

 private:
  bool fired_ = false;
};

}  // namespace vaultmire
