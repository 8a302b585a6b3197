#pragma once
// DestroyAfterSeconds: removes its object a number of seconds (fractions allowed) after its first frame.

#include "engine/core/Component.h"

namespace vaultmire {

class DestroyAfterSeconds : public vm::Component {
 public:
  float time = 3;  // seconds

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
