#pragma once
// HideAfterShowing: hides its own object a set time after it is shown. Showing it again while it
// shows changes nothing (the first showing's time stands); showing it after it hid starts anew. The
// pickup notice and the level's timed messages carry it.

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class HideAfterShowing : public vm::Component {
 public:
  float time = 2;  // seconds of game time

  vm::Routine DisableThis();

 protected:
  // Hiding the object stops the routine, so each showing has exactly one hide pending.
  void OnEnabled() override;
};

}  // namespace vaultmire
