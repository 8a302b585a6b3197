#pragma once
// Terrain: rolling ground made from a seed. It fills its object's HeightFieldCollider with the
// heights and gives its MeshRenderer the matching mesh, triangulated as the collider is, so what
// the player sees is what feet and bullets meet. The mesh is coloured by height and slope (grass
// on the level, dirt on the banks, rock on the steep and the high) and carries the renderer's
// ground pattern so distance and motion read.
//
// The grid spreads from the object's origin along +X and +Z over size x size metres. A disc of
// flatRadius about flatCentre (local X, Z) stays at height 0, for play areas laid out on a plane;
// hills rise around it, and higher still toward the edges.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render-model/Mesh.h"

namespace vm {

class Terrain final : public Component {
 public:
  float size = 120;          // metres along each side
  float cellSize = 2;        // metres between height points
  int seed = 1;              // which hills
  float hillHeight = 6;      // metres, the hills' reach above and below the mean
  float hillSpacing = 28;    // metres, about the width of one hill
  float edgeRise = 12;       // metres the ground climbs toward the edges (a valley's walls)
  float flatRadius = 30;     // metres of level ground about flatCentre
  Vector2 flatCentre{60, 60};
  Color grass{0.29f, 0.40f, 0.19f, 1};
  Color dirt{0.40f, 0.31f, 0.21f, 1};
  Color rock{0.47f, 0.46f, 0.44f, 1};

  // The height of the generated ground at local (x, z), between grid points as the grid's
  // triangles have it; 0 beyond the grid.
  float HeightAt(float x, float z) const;
  int pointsPerSide() const;
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

  // The shape alone, for tools that lay things out on it without a scene.
  static float GeneratedHeight(const Terrain& settings, float x, float z);

 protected:
  void OnCreated() override;

 private:
  void Generate();
  Mesh BuildMesh() const;
  Color SurfaceColour(float height, float steepness, float x, float z) const;

  std::vector<float> heights_;
  int points_ = 0;
  float cell_ = 1;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace vm
