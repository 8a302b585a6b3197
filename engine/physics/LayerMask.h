#pragma once
// LayerMask: a set of layers as 32 bits, for query masks. Layers::Named gives the indices.
//
//   vm::LayerMask shootable = vm::LayerMask::GetMask({"EnemyBodyPart", "Scenery", "Explosive"});
//   vm::LayerMask notPlayer = vm::kDefaultQueryMask & ~vm::LayerMask::Of(vm::Layers::kPlayer);

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/physics/Layers.h"

namespace vm {

struct LayerMask {
  std::uint32_t bits = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t maskBits) : bits(maskBits) {}

  // The one layer; empty for an index outside 0..31.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : LayerMask();
  }
  static constexpr LayerMask Everything() { return LayerMask(~0u); }
  // The layers of those names; a name no layer has is logged and left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
  constexpr bool empty() const { return bits == 0; }

  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.bits | b.bits); }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.bits & b.bits); }
  friend constexpr LayerMask operator^(LayerMask a, LayerMask b) { return LayerMask(a.bits ^ b.bits); }
  friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.bits); }
  constexpr LayerMask& operator|=(LayerMask other) { bits |= other.bits; return *this; }
  constexpr LayerMask& operator&=(LayerMask other) { bits &= other.bits; return *this; }
  friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

// What queries look through unless told otherwise: every layer but IgnoreRayCast and Enemy, the
// enemies' walking capsules, through which rays reach the body parts they wrap.
inline constexpr LayerMask kDefaultQueryMask = ~(LayerMask::Of(Layers::kIgnoreRayCast) | LayerMask::Of(Layers::kEnemy));

}  // namespace vm
