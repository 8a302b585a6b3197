#include "game/player/CameraControl_1.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::CameraControl_1;

VM_REGISTER_COMPONENT(CameraControl_1) { c.Field<&CameraControl_1::perlin>("perlin"); }
