/*
 * Keeps one 32-bit row per layer, where bit b of row a says that layers a and b collide. Set
 * writes both rows of a pair, which is what lets Collides and AnyCollide look at one side only.
 */
#include "engine/physics/LayerMatrix.h"

#include <bit>
#include <string>

#include "engine/io/Log.h"
#include "engine/physics/Layers.h"

namespace vm {
namespace {
bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }
}  // namespace

LayerMatrix::LayerMatrix() { SetAllCollide(); }

void LayerMatrix::SetAllCollide() { rows_.fill(~0u); }

void LayerMatrix::Set(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) {
    Log::Warning("layer collision " + std::to_string(a) + "/" + std::to_string(b) + " refused: layers are 0 to 31");
    return;
  }
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  if (collide) {
    rows_[ua] |= 1u << b;
    rows_[ub] |= 1u << a;
  } else {
    rows_[ua] &= ~(1u << b);
    rows_[ub] &= ~(1u << a);
  }
}

bool LayerMatrix::Collides(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return false;
  return (rows_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t LayerMatrix::Row(int layer) const {
  return InRange(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u;
}

// Walks the set bits of layersA from the lowest up; `layersA & (layersA - 1)` drops the one just
// tested. For 0b1010 it tests row 1, then row 3. An empty set on either side gives false.
bool LayerMatrix::AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
  while (layersA != 0) {
    const int a = std::countr_zero(layersA);
    if (rows_[static_cast<std::size_t>(a)] & layersB) return true;
    layersA &= layersA - 1;
  }
  return false;
}

}  // namespace vm
