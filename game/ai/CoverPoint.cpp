/*
 * Registers CoverPoint so that scene data can set its radius.
 */
#include "game/ai/CoverPoint.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::CoverPoint;

VM_REGISTER_COMPONENT(CoverPoint) { c.Field<&CoverPoint::radius>("radius"); }
