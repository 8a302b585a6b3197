#pragma once
// HitEdgeFlash: on each red screen-edge panel; hides its panel again a short while after it shows.

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class HitEdgeFlash : public vm::Component {
 public:
  static constexpr float kShowSeconds = 0.8f;

 protected:
  void OnEnabled() override;

 private:
  vm::Routine HideLater();
};

}  // namespace vaultmire
