#pragma once
// GoreRemoval: on a gore object; removes it a while after it appears.

#include "engine/core/Component.h"

namespace vaultmire {

class GoreRemoval : public vm::Component {
 public:
  int removeAfter = 6;  // seconds of game time; 0 or less removes it at the end of its first frame

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
