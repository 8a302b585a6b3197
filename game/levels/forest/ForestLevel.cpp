/*
 * Gives the Forest scripts their shared starting values, which a derived constructor or first
 * frame can overwrite.
 */
#include "game/levels/forest/ForestLevel.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

ForestLevel::ForestLevel() {
  finalStage = 99;
  maxEscapes = 0;
  escapeProb = 999999;
  minIdle = 1;
  maxIdle = 0;
  minGroupSpawnDistSqr = 3600;
  maxGroupSpawnDistSqr = 10000;
  healthMultiplier = 1;
  stage = 0;
  wave = 0;
}

// Pure virtual, yet defined, because derived destructors call it.
ForestLevel::~ForestLevel() = default;

}  // namespace vaultmire

using vaultmire::ForestLevel;

VM_REGISTER_COMPONENT(ForestLevel) { c.BaseClass<vaultmire::CampaignLevel>(); }
