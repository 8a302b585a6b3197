#pragma once
// An axis-aligned rectangle: its bottom-left corner and its size, with y up.

#include "engine/math/Vector.h"

namespace vm {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and bottom edges inside, right and top outside, so neighbours never share a point.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Rect Scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace vm
