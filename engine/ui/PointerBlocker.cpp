/*
 * Registers PointerBlocker without fields; the inherited PointerHandler defaults are its whole
 * behaviour.
 */
#include "engine/ui/PointerBlocker.h"

#include "engine/core/ComponentRegistry.h"

namespace vm {

VM_REGISTER_COMPONENT(PointerBlocker) {}

}  // namespace vm
