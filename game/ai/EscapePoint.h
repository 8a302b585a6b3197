#pragma once
// EscapePoint: marks an escape point enemies run to; it does nothing in play, `radius` sizes its marker while placing it.

#include "engine/core/Component.h"

namespace vaultmire {

class EscapePoint : public vm::Component {
 public:
  float radius = 0.5f;
};

}  // namespace vaultmire
