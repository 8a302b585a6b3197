#pragma once
// LayerMask: a set of layers as 32 bits, for query masks. LayerNames gives masks by name.
//
//   vm::LayerMask notWalls = world.defaultQueryMask() & ~vm::LayerMask::Of(16);

#include <cstdint>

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

}  // namespace vm
