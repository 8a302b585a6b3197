#pragma once
// Mesh: triangle geometry as the renderer uploads it, and the procedural primitives the game's
// placeholder props and debug shapes use.
//
// Winding: each triangle's corners run clockwise seen from outside, in our left-handed frame
// (Y up, Z forward, X right). With the ordinary cross product that means
// Cross(b - a, c - a) points out of the surface. The renderer culls counter-clockwise faces.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render-model/Bounds.h"

namespace vm {

struct Mesh;

// A cheaper stand-in for a mesh, drawn once the object covers fewer than belowPixels on screen.
struct MeshDetail {
  std::shared_ptr<const Mesh> mesh;
  float belowPixels = 0;
};

struct Mesh {
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;        // one per position, unit length
  std::vector<Vector2> uvs;            // one per position
  std::vector<Color> colors;           // one per position, tinting the renderer's colour; none is white
  std::vector<std::uint32_t> indices;  // three per triangle, into positions
  Bounds bounds;                       // of the positions, in the mesh's own space
  std::vector<MeshDetail> coarser;     // coarsest last; the renderer picks by size on screen
  float groundPattern = 0;             // 0..1: how strongly the renderer's ground detail pattern shows

  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  void RecalculateBounds();

  // Primitives, centred on the origin. Segments are clamped to 3..256 around the Y axis.
  static Mesh Box();                       // 1 x 1 x 1
  static Mesh Sphere(int segments = 24);   // diameter 1
  static Mesh Capsule(int segments = 24);  // diameter 1, height 2, along Y
  static Mesh Cylinder(int segments = 24); // diameter 1, height 2, along Y
  static Mesh Cone(int segments = 24);     // base diameter 1 at y = -0.5, apex at y = +0.5
  static Mesh Plane();                     // 1 x 1 in XZ at y = 0, facing +Y, one-sided
};

}  // namespace vm
