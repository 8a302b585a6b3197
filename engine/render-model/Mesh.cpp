#include "engine/render-model/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render-model/MeshBuilder.h"

namespace vm {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

int ClampSegments(int segments) { return std::clamp(segments, 3, 256); }

// A quarter or half circle of radius 0.5 about height centerY, from angle `from` to `to` measured
// from straight up, in `steps` pieces.
void AddArc(std::vector<ProfilePoint>& profile, float centerY, float from, float to, int steps) {
  for (int k = 0; k <= steps; ++k) {
    const float angle = k == steps ? to : from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
    const float s = std::sin(angle), c = std::cos(angle);
    // Exact zeros at the poles, so the builder closes the surface there.
    const bool pole = (k == 0 && from == 0.0f) || (k == steps && to == kPi);
    profile.push_back({pole ? 0.0f : 0.5f * s, centerY + 0.5f * c, pole ? 0.0f : s, c});
  }
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  Vector3 lo = positions.front(), hi = positions.front();
  for (const Vector3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

Mesh Mesh::Box() {
  MeshBuilder b("primitive:box");
  b.AddFace({0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f);
  b.AddFace({-0.5f, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 0.5f);
  b.AddFace({0, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f);
  b.AddFace({0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, 0.5f);
  b.AddFace({0, 0, 0.5f}, {0, 0, 1}, {0, 1, 0}, 0.5f);
  b.AddFace({0, 0, -0.5f}, {0, 0, -1}, {0, 1, 0}, 0.5f);
  return b.Finish();
}

Mesh Mesh::Sphere(int segments) {
  segments = ClampSegments(segments);
  std::vector<ProfilePoint> profile;
  AddArc(profile, 0.0f, 0.0f, kPi, std::max(2, segments / 2));
  MeshBuilder b("primitive:sphere");
  b.AddRevolution(profile, segments);
  return b.Finish();
}

Mesh Mesh::Capsule(int segments) {
  segments = ClampSegments(segments);
  const int quarter = std::max(1, segments / 4);
  // Two hemispheres 1 apart; the band between their equators is the straight middle.
  std::vector<ProfilePoint> profile;
  AddArc(profile, 0.5f, 0.0f, kPi / 2, quarter);
  AddArc(profile, -0.5f, kPi / 2, kPi, quarter);
  MeshBuilder b("primitive:capsule");
  b.AddRevolution(profile, segments);
  return b.Finish();
}

Mesh Mesh::Cylinder(int segments) {
  segments = ClampSegments(segments);
  MeshBuilder b("primitive:cylinder");
  b.AddRevolution({{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, segments);
  b.AddCap(1.0f, 0.5f, true, segments);
  b.AddCap(-1.0f, 0.5f, false, segments);
  return b.Finish();
}

Mesh Mesh::Cone(int segments) {
  segments = ClampSegments(segments);
  // The side leans in by 0.5 over a height of 1, so its normal is (1, 0.5) in (out, up).
  const float length = std::sqrt(1.25f);
  const float out = 1.0f / length, up = 0.5f / length;
  MeshBuilder b("primitive:cone");
  b.AddRevolution({{0.0f, 0.5f, out, up}, {0.5f, -0.5f, out, up}}, segments);
  b.AddCap(-0.5f, 0.5f, false, segments);
  return b.Finish();
}

Mesh Mesh::Plane() {
  MeshBuilder b("primitive:plane");
  b.AddFace({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f);
  return b.Finish();
}

}  // namespace vm
