/*
 * Turns calls made through UI bindings into log text and builds those bindings.
 */
#include "tests/engine/ui/UiProbe.h"

#include <sstream>

#include "engine/core/ComponentRegistry.h"

namespace vmtest {
namespace {

std::string Format(const char* what, float v) {
  // Default stream formatting drops trailing zeros, so 7.0f reads "value:7".
  std::ostringstream out;
  out << what << ":" << v;
  return out.str();
}

}  // namespace

void UiProbe::Value(float v) { log.push_back(Format("value", v)); }
void UiProbe::AxisX(float v) { log.push_back(Format("x", v)); }
void UiProbe::AxisY(float v) { log.push_back(Format("y", v)); }

vm::MethodBinding UiProbe::Bind(const char* method, const char* text) {
  vm::MethodBinding b;
  b.target = &object();
  b.method = method;
  // Without text the argument kind stays at its default, leaving the caller's own value to arrive.
  if (text) {
    b.argKind = vm::ArgKind::String;
    b.stringArg = text;
  }
  return b;
}

}  // namespace vmtest

using vmtest::UiProbe;
// Bindings find methods by these strings, so Bind's names must match them.
VM_REGISTER_COMPONENT(UiProbe) {
  c.Method<&UiProbe::Note>("Note");
  c.Method<&UiProbe::Hold>("Hold");
  c.Method<&UiProbe::Value>("Value");
  c.Method<&UiProbe::AxisX>("AxisX");
  c.Method<&UiProbe::AxisY>("AxisY");
}
