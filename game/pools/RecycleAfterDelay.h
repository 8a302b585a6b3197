#pragma once
// RecycleAfterDelay: hands its own object back to the named pools a fixed time after each activation.

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class RecycleAfterDelay : public vm::Component {
 public:
  float time = 0;  // seconds of scaled time the object lives after each activation

  vm::Routine RecycleAfter();

 protected:
  void OnEnabled() override;
};

}  // namespace vaultmire
