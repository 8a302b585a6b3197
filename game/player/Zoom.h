#pragma once
// Zoom: the sniper scope and look sensitivity. Only the entry points the buttons reach so far; the
// player issue gives them their behaviour.

#include "engine/core/Component.h"

namespace vaultmire {

class Zoom : public vm::Component {
 public:
  void zoomaa() {}
  void SensChanged() {}
  void SaveNewChange() {}
};

}  // namespace vaultmire
