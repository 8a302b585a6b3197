/*
 * Registers the component and lets its radius be set by name.
 */
#include "game/ai/WPHideScript.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::WPHideScript;

VM_REGISTER_COMPONENT(WPHideScript) { c.Field<&WPHideScript::radius>("radius"); }
