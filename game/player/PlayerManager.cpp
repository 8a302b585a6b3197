/*
 * Registers PlayerManager and exposes its two health fields under their own names.
 */
#include "game/player/PlayerManager.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::PlayerManager;

VM_REGISTER_COMPONENT(PlayerManager) {
  c.Field<&PlayerManager::max_health>("max_health");
  c.Field<&PlayerManager::health>("health");
}
