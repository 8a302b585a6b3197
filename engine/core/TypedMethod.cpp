#include "engine/core/TypedMethod.h"

namespace vm {
namespace {
std::vector<const TypedMethod*>& Everything() {
  static auto* all = new std::vector<const TypedMethod*>();  // filled before main, read until exit
  return *all;
}
}  // namespace

TypedMethod::TypedMethod(const void* key, std::string_view spelling) : key_(key), spelling_(spelling) {
  Everything().push_back(this);
}

const std::vector<const TypedMethod*>& TypedMethod::All() { return Everything(); }

}  // namespace vm
