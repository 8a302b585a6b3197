/*
 * Registers the component, with radius as its one named field.
 */
#include "game/ai/wpEscapeScript.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::wpEscapeScript;

VM_REGISTER_COMPONENT(wpEscapeScript) { c.Field<&wpEscapeScript::radius>("radius"); }
