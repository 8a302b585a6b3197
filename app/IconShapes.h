#pragma once
// IconShapes: the shapes the placeholder icons are made of, as signed distances in pixels on an
// IconCanvas (negative inside), and the ways to combine them.

#include <initializer_list>
#include <vector>

#include "app/IconCanvas.h"

namespace vaultmire {

struct IconShapes {
  using P = vm::Vector2;

  static IconShape Disc(P centre, float radius);
  static IconShape Ring(P centre, float radius, float thickness);
  static IconShape Box(P min, P max, float cornerRadius = 0);  // corners, y down
  static IconShape Segment(P a, P b, float radius);             // a stroke with round ends
  static IconShape Polygon(std::initializer_list<P> corners);   // convex, either winding
  static IconShape HalfPlane(P point, P outward);               // inside is away from `outward`

  static IconShape Union(IconShape a, IconShape b);
  static IconShape Intersect(IconShape a, IconShape b);
  static IconShape Minus(IconShape a, IconShape b);
  // The shape turned about `pivot` by the angle whose cosine and sine are given (clockwise on screen).
  static IconShape Turned(IconShape shape, P pivot, float cosine, float sine);
};

}  // namespace vaultmire
