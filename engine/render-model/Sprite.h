#pragma once
// Sprite: a rectangle of a texture with a pivot, as UI images and icons show it.

#include <memory>

#include "engine/core/Result.h"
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

// A sprite over part of a texture, refusing a rectangle that is empty or leaves the texture, a
// missing texture, a non-finite pivot and a pixels-per-unit that is not a positive number.
Result<Sprite> MakeSprite(std::shared_ptr<const Texture> texture, SpriteRect rect, Vector2 pivot,
                          float pixelsPerUnit);

}  // namespace vm
