#pragma once
// CoverPoint: marks a cover point enemies hide at; it does nothing in play, `radius` sizes its marker while placing it.

#include "engine/core/Component.h"

namespace vaultmire {

class CoverPoint : public vm::Component {
 public:
  float radius = 0.5f;
};

}  // namespace vaultmire
