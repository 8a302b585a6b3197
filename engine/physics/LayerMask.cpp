/*
 * Builds one mask from a list of layer names; a name that is not found is logged and skipped, and
 * the rest still count.
 */
#include "engine/physics/LayerMask.h"

#include <string>

#include "engine/io/Log.h"

namespace vm {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = Layers::Named(name);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
      continue;
    }
    mask |= Of(layer);
  }
  return mask;
}

}  // namespace vm
