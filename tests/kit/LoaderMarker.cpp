/*
 * Registers a component type that has no fields or methods.
 */
#include "tests/kit/LoaderMarker.h"

#include "engine/core/ComponentRegistry.h"

namespace vm::test {

VM_REGISTER_COMPONENT_ON_DEMAND(LoaderMarker, RegisterLoaderMarker) {}

}  // namespace vm::test
