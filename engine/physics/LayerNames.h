#pragma once
// LayerNames: the names a game gives its layers, so masks can be written by name. Empty to start;
// a layer may stay unnamed.
//
//   vm::LayerNames names;
//   names.Set(16, "Scenery");
//   vm::LayerMask walls = names.Mask({"Scenery"});

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"

namespace vm {

class LayerNames {
 public:
  // A layer outside 0..31 is refused with a warning; an empty name unnames the layer.
  void Set(int layer, std::string_view name);
  // "" for an unnamed layer or one outside 0..31.
  std::string_view NameOf(int layer) const;
  // The layer of that name, or -1.
  int Named(std::string_view name) const;
  // The layers of those names; a name no layer has is logged and left out.
  LayerMask Mask(std::initializer_list<std::string_view> names) const;

  bool operator==(const LayerNames&) const = default;

 private:
  std::array<std::string, Layers::kCount> names_;
};

}  // namespace vm
