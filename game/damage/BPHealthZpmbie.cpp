/*
 * Exposes the starting health to scene data and AdjustHealth to calls by name.
 */
#include "game/damage/BPHealthZpmbie.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::BPHealthZpmbie;

VM_REGISTER_COMPONENT(BPHealthZpmbie) {
  c.Field<&BPHealthZpmbie::health>("health");
  c.Method<&BPHealthZpmbie::AdjustHealth>("AdjustHealth");
}
