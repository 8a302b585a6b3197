#pragma once
// DestroyAfterWholeSeconds: removes its object a whole number of seconds after its first frame (debris, effects).

#include "engine/core/Component.h"

namespace vaultmire {

class DestroyAfterWholeSeconds : public vm::Component {
 public:
  int time = 3;  // seconds

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
