#pragma once
// HeadSplatter: on a piece of a burst head; on its first frame it throws the piece away from the
// player's view and upward, spinning. A piece whose collider is switched off stays where it is.

#include "engine/core/Component.h"

namespace vaultmire {

class HeadSplatter : public vm::Component {
 public:
  static constexpr float kSpinFactor = 15;

  float impulse = 0;  // newton-seconds per unit of the throw's direction

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
