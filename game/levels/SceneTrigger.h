#pragma once
// SceneTrigger: a trigger volume that tells the level controller once that a civilian has arrived,
// then switches its own collider off.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vaultmire {

class LEVELCNTRL;

class SceneTrigger : public vm::Component {
 public:
  vm::Ref<LEVELCNTRL> cntrl;

 protected:
  void OnFirstFrame() override;
  void OnTriggerEntered(vm::Collider& other) override;
};

}  // namespace vaultmire
