#pragma once
// AIScript: an enemy's behaviour. Only the game-end entry point the game flow calls so far; the
// enemy issue gives it its behaviour.

#include "engine/core/Component.h"

namespace vaultmire {

class AIScript : public vm::Component {
 public:
  void NullTargetGameEnd() {}
};

}  // namespace vaultmire
