/*
 * Builds functions that give a point's signed distance to a shape. Each returned function holds
 * its own copy of its parameters or of the shapes it combines, so results can be nested and
 * outlive the arguments. Combining uses min to join and max to overlap, and negating a distance
 * swaps inside and outside.
 */
#include "app/IconShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vaultmire {
namespace {

using P = vm::Vector2;

float Length(P v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
P Unit(P v) { return v / Length(v); }

}  // namespace

IconShape IconShapes::Disc(P centre, float radius) {
  return [=](P p) { return Length(p - centre) - radius; };
}

IconShape IconShapes::Ring(P centre, float radius, float thickness) {
  return [=](P p) { return std::abs(Length(p - centre) - radius) - thickness * 0.5f; };
}

IconShape IconShapes::Box(P min, P max, float cornerRadius) {
  // The core is shrunk by the corner radius, which is subtracted again below, so the outer size
  // stays the same and the corners turn round. From {30, 42} to {90, 118} with radius 29, half is
  // {1, 9}. The radius must not exceed half the shorter side.
  const P centre = (min + max) * 0.5f, half = (max - min) * 0.5f - P(cornerRadius, cornerRadius);
  return [=](P p) {
    const P q{std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y};
    const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

IconShape IconShapes::Segment(P a, P b, float radius) {
  return [=](P p) {
    const P along = b - a;
    // Clamping holds the nearest point between the ends, which makes the caps round. The ends must
    // differ, or this is 0/0.
    const float h = std::clamp(Dot(p - a, along) / Dot(along, along), 0.0f, 1.0f);
    return Length(p - a - along * h) - radius;
  };
}

// The farthest of the edges' lines: exact inside, a little short outside the corners, which only
// rounds them by less than the anti-aliasing shows.
IconShape IconShapes::Polygon(std::initializer_list<P> corners) {
  std::vector<P> points(corners);
  float twiceArea = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const P a = points[i], b = points[(i + 1) % points.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  // The area's sign gives the winding. For (0,0), (1,0), (1,1) it is positive, and the first
  // edge's normal is (0,-1), away from the interior.
  const float side = twiceArea > 0 ? 1.0f : -1.0f;
  std::vector<std::pair<P, P>> edges;  // a point on each edge and its outward normal
  for (std::size_t i = 0; i < points.size(); ++i) {
    const P a = points[i], d = points[(i + 1) % points.size()] - a;
    edges.emplace_back(a, Unit(P(d.y, -d.x) * side));
  }
  return [edges](P p) {
    float d = -1e9f;
    for (const auto& [point, normal] : edges) d = std::max(d, Dot(p - point, normal));
    return d;
  };
}

IconShape IconShapes::HalfPlane(P point, P outward) {
  const P normal = Unit(outward);
  return [=](P p) { return Dot(p - point, normal); };
}

IconShape IconShapes::Union(IconShape a, IconShape b) {
  return [a = std::move(a), b = std::move(b)](P p) { return std::min(a(p), b(p)); };
}

IconShape IconShapes::Intersect(IconShape a, IconShape b) {
  return [a = std::move(a), b = std::move(b)](P p) { return std::max(a(p), b(p)); };
}

IconShape IconShapes::Minus(IconShape a, IconShape b) {
  return [a = std::move(a), b = std::move(b)](P p) { return std::max(a(p), -b(p)); };
}

IconShape IconShapes::Turned(IconShape shape, P pivot, float cosine, float sine) {
  return [shape = std::move(shape), pivot, cosine, sine](P p) {
    // The sample point is turned the opposite way, which turns the shape forward. With cosine 0
    // and sine 1, a point right of the pivot reads what lay above it.
    const P d = p - pivot;
    return shape(pivot + P(cosine * d.x + sine * d.y, -sine * d.x + cosine * d.y));
  };
}

}  // namespace vaultmire
