#pragma once
// HideAfterDelay: hides its own object a set time after each enabling. Wave banners and the kill flash
// use it, since the level controller only ever shows them.

#include "engine/core/Component.h"

namespace vaultmire {

class HideAfterDelay : public vm::Component {
 public:
  int time = 3;  // seconds

  void DisableThis();

 protected:
  // Each enabling schedules one more hide; earlier ones still stand.
  void OnEnabled() override;
};

}  // namespace vaultmire
