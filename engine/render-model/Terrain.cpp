/*
 * Fills a square grid of heights from seeded noise when the component is created, then passes that
 * one grid to the physics collider and, as a mesh, to the renderer. OnCreated calls Generate
 * first, because the collider and renderer steps read the points_, cell_, heights_ and mesh_ it
 * leaves behind. GeneratedHeight is the pure shape function, while HeightAt reads the stored grid
 * and so needs Generate to have run. Heights lie row by row, with column c along X and row r along
 * Z at index r * points_ + c, and the code here that touches them relies on that layout.
 */
#include "engine/render-model/Terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"
#include "engine/math/PerlinNoise.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render-model/MeshRenderer.h"

namespace vm {

VM_REGISTER_COMPONENT(Terrain) {
  c.Field<&Terrain::size>("size");
  c.Field<&Terrain::cellSize>("cellSize");
  c.Field<&Terrain::seed>("seed");
  c.Field<&Terrain::hillHeight>("hillHeight");
  c.Field<&Terrain::hillSpacing>("hillSpacing");
  c.Field<&Terrain::edgeRise>("edgeRise");
  c.Field<&Terrain::flatRadius>("flatRadius");
  c.Field<&Terrain::flatCentre>("flatCentre");
  c.Field<&Terrain::grass>("grass");
  c.Field<&Terrain::dirt>("dirt");
  c.Field<&Terrain::rock>("rock");
}

namespace {

// At this cap the grid holds 1025 * 1025 = 1,050,625 heights, so r * points_ + c stays well inside
// an int.
constexpr int kMaxPoints = 1025;

// Eases from 0 at from to 1 at to, with no slope at either end. The 1e-6 floor avoids dividing by
// zero when both ends are equal, which turns the ramp into a step.
float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / std::max(to - from, 1e-6f), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Noise in -1..1 over three octaves, shifted by the seed so each seed has its own hills.
float Hills(float x, float z, int seed) {
  // Two different moduli keep the pair of offsets from repeating soon: seeds 1 and 998 share ox
  // but not oz.
  const float ox = static_cast<float>(seed % 997) * 17.31f, oz = static_cast<float>(seed % 991) * 11.77f;
  float sum = 0, weight = 1, total = 0, f = 1;
  for (int octave = 0; octave < 3; ++octave) {
    sum += weight * (PerlinNoise(x * f + ox, z * f + oz) - 0.5f) * 2;
    // The weights 1, 0.45 and 0.2025 add up to 1.6525; dividing by that total makes the sum a
    // weighted mean, which the last factor then stretches.
    total += weight;
    weight *= 0.45f;
    f *= 2.1f;
  }
  return sum / total * 1.6f;
}

// Alpha is set to 1 whatever the inputs hold, and t is not clamped, so callers must pass 0 to 1.
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

// Returns 0 for settings that give no grid; the negated comparisons also catch NaN. Otherwise
// there is one more point than cells: size 120 with cellSize 2 gives 60 cells and 61 points.
int Terrain::pointsPerSide() const {
  if (!(cellSize > 0) || !(size > 0) || !std::isfinite(size / cellSize)) return 0;
  return std::clamp(static_cast<int>(std::round(size / cellSize)) + 1, 2, kMaxPoints);
}

// With the default settings, away is 0 up to 30 m from flatCentre and reaches 1 at 52.4 m. Since
// it multiplies the whole sum, the disc is exactly 0 even where the rim would rise.
float Terrain::GeneratedHeight(const Terrain& s, float x, float z) {
  const float spacing = std::max(s.hillSpacing, 0.1f);
  const float fromFlat = std::hypot(x - s.flatCentre.x, z - s.flatCentre.y);
  const float away = SmoothStep(s.flatRadius, s.flatRadius + spacing * 0.8f, fromFlat);
  const float half = s.size * 0.5f;
  // The larger of the two axis distances makes the rim follow the square outline; by default it
  // starts 33 m from the middle and is full at 60 m.
  const float edge = std::max(std::abs(x - half), std::abs(z - half));
  const float rim = SmoothStep(half * 0.55f, half, edge);
  return away * (s.hillHeight * Hills(x / spacing, z / spacing, s.seed) + s.edgeRise * rim * rim);
}

// Either sibling component may be absent. The collider's fields are all set before Rebuild so that
// it works from one consistent grid; bad settings give it zero rows and columns.
void Terrain::OnCreated() {
  Generate();
  if (auto* collider = GetComponent<HeightFieldCollider>()) {
    collider->columns = points_;
    collider->rows = points_;
    collider->cellSize = cell_;
    collider->heights = heights_;
    collider->Rebuild();
  }
  if (auto* renderer = GetComponent<MeshRenderer>()) {
    renderer->SetSharedMesh(mesh_);
    // Its hills are gentle: casting them would cost more than the little shade they give.
    renderer->castShadows = false;
  }
}

void Terrain::Generate() {
  points_ = pointsPerSide();
  if (points_ == 0) {
    Log::Warning("Terrain on \"" + object().name() + "\": size and cellSize must be positive numbers");
    heights_.clear();
    // An empty mesh rather than null, so mesh() still points at an object after bad settings.
    mesh_ = std::make_shared<const Mesh>();
    return;
  }
  // Recomputed because the point count was rounded and clamped: size 10 with cellSize 3 gives 4
  // points, and a cell of 3.33 makes them span the full 10.
  cell_ = size / static_cast<float>(points_ - 1);
  heights_.resize(static_cast<std::size_t>(points_) * static_cast<std::size_t>(points_));
  for (int r = 0; r < points_; ++r)
    for (int c = 0; c < points_; ++c)
      heights_[static_cast<std::size_t>(r * points_ + c)] = GeneratedHeight(*this, c * cell_, r * cell_);
  mesh_ = std::make_shared<const Mesh>(BuildMesh());
}

float Terrain::HeightAt(float x, float z) const {
  if (points_ < 2) return 0;
  const float fc = x / cell_, fr = z / cell_;
  // Written as a negated test so that NaN coordinates also return 0.
  if (!(fc >= 0 && fr >= 0 && fc <= points_ - 1 && fr <= points_ - 1)) return 0;
  // A point on the far edge belongs to the last cell: with 61 points and cell 2, x = 120 gives fc
  // = 60, c = 59 and u = 1, so h(1, ...) stays inside the grid.
  const int c = std::min(static_cast<int>(fc), points_ - 2), r = std::min(static_cast<int>(fr), points_ - 2);
  const float u = fc - c, v = fr - r;
  const auto h = [&](int dc, int dr) { return heights_[static_cast<std::size_t>((r + dr) * points_ + c + dc)]; };
  // Each cell is split from (c + 1, r) to (c, r + 1), as the collider splits it.
  if (u + v <= 1) return h(0, 0) + (h(1, 0) - h(0, 0)) * u + (h(0, 1) - h(0, 0)) * v;
  // The far triangle is measured from its own corner (1, 1). On the diagonal both formulas reduce
  // to h(1, 0) * u + h(0, 1) * v, so there is no step between them.
  return h(1, 1) + (h(0, 1) - h(1, 1)) * (1 - u) + (h(1, 0) - h(1, 1)) * (1 - v);
}

// Steepness is 1 minus the normal's Y: 0 on level ground and about 0.29 on a 45 degree slope.
// Layers go on in order, so rock covers dirt and dirt covers grass.
Color Terrain::SurfaceColour(float height, float steepness, float x, float z) const {
  // Patches of lighter and darker grass, so a meadow is not one flat colour.
  const float patch = PerlinNoise(x * 0.09f + 3.1f, z * 0.09f + 7.7f);
  Color c = Mix(grass, Color{grass.r * 1.25f, grass.g * 1.18f, grass.b * 0.9f, 1}, SmoothStep(0.35f, 0.75f, patch));
  const float bare = PerlinNoise(x * 0.05f + 11.3f, z * 0.05f + 5.9f);
  c = Mix(c, dirt, std::max(SmoothStep(0.12f, 0.3f, steepness), SmoothStep(0.62f, 0.8f, bare) * 0.8f));
  // With the defaults, rock begins to show by height at 10.2 m and is complete at 16.8 m.
  const float high = SmoothStep(hillHeight * 0.9f + edgeRise * 0.4f, hillHeight * 1.2f + edgeRise * 0.8f, height);
  return Mix(c, rock, std::max(SmoothStep(0.32f, 0.5f, steepness), high));
}

Mesh Terrain::BuildMesh() const {
  Mesh m;
  m.name = "terrain:" + object().name();
  m.groundPattern = 1;
  const int n = points_;
  // Clamping lets the normals ask for neighbours beyond the border; column -1 reads column 0.
  const auto at = [&](int c, int r) {
    c = std::clamp(c, 0, n - 1);
    r = std::clamp(r, 0, n - 1);
    return heights_[static_cast<std::size_t>(r * n + c)];
  };
  m.positions.reserve(heights_.size());
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const float x = c * cell_, z = r * cell_, y = at(c, r);
      // The slope comes from the neighbours on both sides: heights 0 and 4 across two 2 m cells
      // give X = -1, so the normal leans away from the rise.
      const Vector3 normal = glm::normalize(Vector3((at(c - 1, r) - at(c + 1, r)) / (2 * cell_), 1,
                                                    (at(c, r - 1) - at(c, r + 1)) / (2 * cell_)));
      m.positions.emplace_back(x, y, z);
      m.normals.push_back(normal);
      // Texture coordinates are local metres, not 0 to 1.
      m.uvs.emplace_back(x, z);
      m.colors.push_back(SurfaceColour(y, 1 - normal.y, x, z));
    }
  m.indices.reserve(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(n - 1) * 6);
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      const auto i = [&](int dc, int dr) { return static_cast<std::uint32_t>((r + dr) * n + c + dc); };
      // Both triangles share the diagonal that HeightAt splits on, and their winding faces +Y;
      // changing one without the other would part the picture from the queried heights.
      m.indices.insert(m.indices.end(), {i(0, 0), i(0, 1), i(1, 0), i(1, 0), i(0, 1), i(1, 1)});
    }
  m.RecalculateBounds();
  return m;
}

}  // namespace vm
