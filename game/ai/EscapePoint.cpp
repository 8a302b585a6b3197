/*
 * Registers the escape marker component with its radius as a named field.
 */
#include "game/ai/EscapePoint.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::EscapePoint;

VM_REGISTER_COMPONENT(EscapePoint) { c.Field<&EscapePoint::radius>("radius"); }
