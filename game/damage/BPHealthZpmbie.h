#pragma once
// BPHealthZpmbie: an enemy's health for the whole body. So far it holds what the behaviour reads and
// scales at spawn; hits by body part, hit reactions and death come with the damage model.

#include "engine/core/Component.h"

namespace vaultmire {

class BPHealthZpmbie : public vm::Component {
 public:
  float health = 3;
  bool isTakingHit = false;  // a hit reaction is playing: shooting waits for it

  void AdjustHealth(float multiplier) { health *= multiplier; }
};

}  // namespace vaultmire
