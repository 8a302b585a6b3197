#pragma once
// MeshBuilder: the few operations the primitive generators share (vertices, quads, fans and
// surfaces of revolution), so each primitive reads as a description of its shape.

#include <cstdint>
#include <vector>

#include "engine/render-model/Mesh.h"

namespace vm {

// A point of a revolved profile: distance from the Y axis, height, and the normal's radial and
// vertical parts.
struct ProfilePoint {
  float radius;
  float y;
  float normalRadial;
  float normalY;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  std::uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
  // Corners clockwise seen from outside.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // A flat square face of half-size `half`, centred at `center` and facing `normal`, whose
  // in-plane `up` is a unit axis square to it.
  void AddFace(Vector3 center, Vector3 normal, Vector3 up, float half);
  // The profile, listed top to bottom, swept once round the Y axis. Points of radius 0 close the
  // surface there (a pole or an apex).
  void AddRevolution(const std::vector<ProfilePoint>& profile, int segments);
  // A flat disc at height y facing up (+Y) or down (-Y).
  void AddCap(float y, float radius, bool facingUp, int segments);

  Mesh Finish();

 private:
  Mesh mesh_;
};

}  // namespace vm
