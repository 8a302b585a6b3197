#pragma once
// IconCanvas: a picture drawn from shapes given as signed distances in pixels (negative inside),
// x right and y down from the top-left corner, each pixel sampled at its centre. It keeps the
// nearest distance per pixel, so shapes join and cut with clean edges, and turns it into white on
// transparent, anti-aliased over one pixel, with a faint dark rim that keeps a tinted icon readable
// over a bright sky. Plain arithmetic and square roots only, so every machine draws the same bytes.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render-model/Texture.h"

namespace vaultmire {

using IconShape = std::function<float(vm::Vector2)>;

class IconCanvas {
 public:
  static constexpr float kRimWidth = 2.5f;  // pixels beyond the white
  static constexpr float kRimAlpha = 0.35f;

  IconCanvas(int width, int height);

  void Add(const IconShape& shape);  // the union with what is there
  void Cut(const IconShape& shape);  // takes the shape out of what is there
  vm::Texture ToTexture(std::string name) const;

 private:
  template <class Combine>
  void Apply(const IconShape& shape, Combine combine);

  int width_, height_;
  std::vector<float> distance_;
};

}  // namespace vaultmire
