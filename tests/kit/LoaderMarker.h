#pragma once
// A component with nothing in it, so a scene loader test's object can hold a component that is not
// the one asked for.

#include "engine/core/Component.h"

namespace vm::test {

class LoaderMarker : public Component {};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterLoaderMarker();

}  // namespace vm::test
