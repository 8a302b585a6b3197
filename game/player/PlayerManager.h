#pragma once
// PlayerManager: the player's health. Only what the game flow reads so far; the player issue
// completes it.

#include "engine/core/Component.h"

namespace vaultmire {

class PlayerManager : public vm::Component {
 public:
  float max_health = 100;
  float health = 100;
};

}  // namespace vaultmire
