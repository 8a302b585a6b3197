#pragma once
// Sprite: a rectangle of a texture with a pivot, as UI images and icons show it.

#include <memory>

#include "engine/math/Vector.h"
#include "engine/render-model/Texture.h"

namespace vm {

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;  // texture pixels, y up from the bottom left
};

struct Sprite {
  std::shared_ptr<const Texture> texture;
  SpriteRect rect;
  Vector2 pivot{0.5f, 0.5f};  // a fraction of the rectangle
  float pixelsPerUnit = 100;
};

}  // namespace vm
