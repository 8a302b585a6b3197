/*
 * Registers HookRecorder, making Ping and Take callable by name.
 */
#include "tests/engine/core/HookRecorder.h"

#include "engine/core/ComponentRegistry.h"

using vmtest::HookRecorder;

VM_REGISTER_COMPONENT(HookRecorder) {
  c.Method<&HookRecorder::Ping>("Ping");
  c.Method<&HookRecorder::Take>("Take");
}
