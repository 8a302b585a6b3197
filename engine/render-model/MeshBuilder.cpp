/*
 * Collects vertices and triangle indices into one mesh that Finish hands over. The shape methods
 * append their own vertices through AddVertex, then join them by index, so several shapes can be
 * added in turn to one builder, as a cylinder is from a side and two caps. Shapes don't share
 * vertices with each other, which keeps separate normals, and so a hard edge, where they meet.
 */
#include "engine/render-model/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace vm {
namespace {

Vector3 RingDirection(int j, int segments) {
  // j == segments is the seam: the same angle as 0, so welded positions match exactly.
  const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % segments) / static_cast<float>(segments);
  return {std::cos(angle), 0.0f, std::sin(angle)};
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

// Keeps positions, normals and uvs the same length; the returned index is what the triangle
// methods take.
std::uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(Normalized(normal));
  mesh_.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

// right gets its length from normal and up, so both must be unit and perpendicular or the face is
// not square. For normal +Y and up +Z, right is +X.
void MeshBuilder::AddFace(Vector3 center, Vector3 normal, Vector3 up, float half) {
  // With right = normal x up, the corners below run clockwise seen from the normal's side.
  const Vector3 right = Cross(normal, up) * half;
  const Vector3 upward = up * half;
  const std::uint32_t a = AddVertex(center - right - upward, normal, {0, 0});
  const std::uint32_t b = AddVertex(center - right + upward, normal, {0, 1});
  const std::uint32_t c = AddVertex(center + right + upward, normal, {1, 1});
  const std::uint32_t d = AddVertex(center + right - upward, normal, {1, 0});
  AddQuad(a, b, c, d);
}

// Makes segments + 1 vertices per profile point: the seam needs two at one position, with u = 0
// and u = 1. A cylinder side of 2 points and 24 segments gives 50 vertices and 48 triangles. The
// profile needs at least two points, since v divides by rows - 1.
void MeshBuilder::AddRevolution(const std::vector<ProfilePoint>& profile, int segments) {
  const int rows = static_cast<int>(profile.size());
  const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
  for (int i = 0; i < rows; ++i) {
    const ProfilePoint& p = profile[i];
    for (int j = 0; j <= segments; ++j) {
      const Vector3 around = RingDirection(j, segments);
      AddVertex({around.x * p.radius, p.y, around.z * p.radius},
                {around.x * p.normalRadial, p.normalY, around.z * p.normalRadial},
                {static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / (rows - 1)});
    }
  }
  const auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(i * (segments + 1) + j); };
  for (int i = 0; i + 1 < rows; ++i) {
    // Rows of radius 0 are a single point: the triangle that would span it is dropped.
    const bool topClosed = profile[i].radius == 0.0f;
    // A closed top row makes a and b coincide, a closed bottom row c and d, so each drops the
    // triangle using that pair. A cone's side keeps one triangle per segment.
    const bool bottomClosed = profile[i + 1].radius == 0.0f;
    for (int j = 0; j < segments; ++j) {
      const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      if (!topClosed) AddTriangle(a, b, c);
      if (!bottomClosed) AddTriangle(a, c, d);
    }
  }
}

void MeshBuilder::AddCap(float y, float radius, bool facingUp, int segments) {
  const Vector3 normal(0, facingUp ? 1.0f : -1.0f, 0);
  const std::uint32_t center = AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
  for (int j = 0; j < segments; ++j) {
    const Vector3 around = RingDirection(j, segments);
    AddVertex(around * radius + Vector3(0, y, 0), normal, {0.5f + around.x * 0.5f, 0.5f + around.z * 0.5f});
  }
  for (int j = 0; j < segments; ++j) {
    // The rim has no doubled seam vertex, so the last segment wraps back to the first.
    const std::uint32_t here = first + j, next = first + (j + 1) % segments;
    if (facingUp) {
      AddTriangle(center, next, here);
    } else {
      AddTriangle(center, here, next);
    }
  }
}

// Bounds need all positions, so they come last. The mesh is moved out, which leaves the builder
// spent.
Mesh MeshBuilder::Finish() {
  mesh_.RecalculateBounds();
  return std::move(mesh_);
}

}  // namespace vm
