#pragma once
// ExplosionCleanup: removes an explosion's leftovers 3 s after their first frame.

#include "engine/core/Component.h"

namespace vaultmire {

class ExplosionCleanup : public vm::Component {
 public:
  static constexpr float kLifetime = 3;  // seconds

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
