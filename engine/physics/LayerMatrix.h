#pragma once
// LayerMatrix: which pairs of layers collide (and meet as triggers). Symmetric; every pair does
// until told otherwise.

#include <array>
#include <cstdint>

namespace vm {

class LayerMatrix {
 public:
  LayerMatrix();

  void SetAllCollide();  // every pair, as a new matrix
  // Layers outside 0..31 are refused with a warning.
  void Set(int a, int b, bool collide);
  bool Collides(int a, int b) const;
  // The layers that collide with `layer`, as mask bits; none for a layer outside 0..31.
  std::uint32_t Row(int layer) const;
  // Some layer of the first set collides with some layer of the second.
  bool AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const;

  bool operator==(const LayerMatrix&) const = default;

 private:
  std::array<std::uint32_t, 32> rows_{};
};

}  // namespace vm
