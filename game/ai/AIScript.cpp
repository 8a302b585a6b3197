#include "game/ai/AIScript.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::AIScript;

VM_REGISTER_COMPONENT(AIScript) { c.Method<&AIScript::NullTargetGameEnd>("NullTargetGameEnd"); }
