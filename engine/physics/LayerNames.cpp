/*
 * Stores a name per layer and looks layers up by name, so that Mask can turn a list of names into
 * bits. Names need not be unique: Named gives the lowest layer that matches.
 */
#include "engine/physics/LayerNames.h"

#include "engine/io/Log.h"

namespace vm {

void LayerNames::Set(int layer, std::string_view name) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Warning("layer name \"" + std::string(name) + "\" for " + std::to_string(layer) +
                 " refused: layers are 0 to 31");
    return;
  }
  names_[static_cast<std::size_t>(layer)] = name;
}

// The view points into the stored string, so a later Set on the same layer can leave it dangling.
std::string_view LayerNames::NameOf(int layer) const {
  if (layer < 0 || layer >= Layers::kCount) return {};
  return names_[static_cast<std::size_t>(layer)];
}

int LayerNames::Named(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < Layers::kCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

LayerMask LayerNames::Mask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = Named(name);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
      continue;
    }
    mask |= LayerMask::Of(layer);
  }
  return mask;
}

}  // namespace vm
