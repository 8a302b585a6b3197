#include "game/player/RotatePlayerTPAD.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::RotatePlayerTPAD;

VM_REGISTER_COMPONENT(RotatePlayerTPAD) {}
