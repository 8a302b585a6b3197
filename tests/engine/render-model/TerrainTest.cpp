// Terrain: the ground the player sees and the ground the physics meets are one surface, wherever
// the object stands; the level middle stays level; seeds give different hills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/HeightFieldCollider.h"
#include "engine/render-model/MeshRenderer.h"
#include "engine/render-model/Terrain.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::Vector3;

// Gives each test a physics world from the base fixture and a way to put a terrain with default
// settings at a chosen origin.
class TerrainTest : public vmtest::PhysicsTest {
 protected:
  // The default field values: a 120 m square of 2 m cells, level within 30 m of its middle.
  vm::Terrain& MakeTerrain(Vector3 origin) {
    vm::SceneObject& o = Object("ground", origin);
    // The collider and the renderer go on first, so both are already on the object when the
    // terrain is added.
    o.AddComponent<vm::HeightFieldCollider>();
    o.AddComponent<vm::MeshRenderer>();
    return *o.AddComponent<vm::Terrain>();
  }
};

// The drawn height: the mesh's own triangle over (x, z), interpolated.
float DrawnHeight(const vm::Mesh& mesh, int points, float cell, float x, float z) {
  // Clamped to the last cell, because a point on the far edge would otherwise name one past it:
  // 120 / 2 = 60, while 61 points make cells 0 to 59.
  const int c = std::min(static_cast<int>(x / cell), points - 2), r = std::min(static_cast<int>(z / cell), points - 2);
  // Relies on the mesh storing its cells row by row with two triangles, six indices, in each. With
  // 61 points, column 3 of row 2 starts at (2 * 60 + 3) * 6 = 738.
  const std::size_t first = static_cast<std::size_t>(r * (points - 1) + c) * 6;
  for (std::size_t t = first; t < first + 6; t += 3) {
    const Vector3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                  d = mesh.positions[mesh.indices[t + 2]];
    // Barycentric weights in the XZ plane.
    const float det = (b.z - d.z) * (a.x - d.x) + (d.x - b.x) * (a.z - d.z);
    // Dividing by the signed double area makes the weights independent of the winding. They add up
    // to 1, and a negative one means the point lies outside that side.
    const float wa = ((b.z - d.z) * (x - d.x) + (d.x - b.x) * (z - d.z)) / det;
    const float wb = ((d.z - a.z) * (x - d.x) + (a.x - d.x) * (z - d.z)) / det;
    const float wd = 1 - wa - wb;
    // The small tolerance keeps a point on the shared diagonal from being rejected by both
    // triangles through rounding.
    if (wa >= -1e-5f && wb >= -1e-5f && wd >= -1e-5f) return wa * a.y + wb * b.y + wd * d.y;
  }
  ADD_FAILURE() << "no triangle of the mesh lies over " << x << ", " << z;
  return 0;
}

TEST_F(TerrainTest, TheColliderMeetsTheDrawnGroundWithinACentimetreAtAThousandPoints) {
  const Vector3 origin(-60, 2.5f, -40);
  vm::Terrain& terrain = MakeTerrain(origin);
  Step();
  const vm::Mesh& mesh = *terrain.mesh();
  const int points = terrain.pointsPerSide();
  ASSERT_EQ(points, 61);
  ASSERT_EQ(mesh.vertexCount(), points * points);
  const float cell = terrain.size / static_cast<float>(points - 1);
  float highest = -1e9f, lowest = 1e9f;
  // A fixed seed, so a failing point comes back on the next run.
  std::mt19937 random(22);
  // Stays one centimetre inside the border, where a ray straight down could miss the surface by
  // rounding.
  std::uniform_real_distribution<float> along(0.01f, terrain.size - 0.01f);
  for (int i = 0; i < 1000; ++i) {
    const float x = along(random), z = along(random);
    const float drawn = DrawnHeight(mesh, points, cell, x, z);
    highest = std::max(highest, drawn);
    lowest = std::min(lowest, drawn);
    // Starts 200 m above the origin and reaches 200 m below it, so hills and hollows are both
    // within range.
    auto hit = world.RayCast(origin + Vector3(x, 200, z), {0, -1, 0}, 400);
    ASSERT_TRUE(hit) << "no ground under " << x << ", " << z;
    // The hit is in world space and the drawn height in the terrain's own, hence the origin is
    // taken off. With an origin of zero, a collider that ignored the object's position would go
    // unnoticed.
    ASSERT_NEAR(hit->point.y - origin.y, drawn, 0.01f) << "at " << x << ", " << z;
    ASSERT_NEAR(terrain.HeightAt(x, z), drawn, 0.01f) << "at " << x << ", " << z;
  }
  EXPECT_GT(highest - lowest, 4.0f) << "the ground has hills";
}

TEST_F(TerrainTest, TheMiddleIsLevelAndSeedsMakeDifferentHills) {
  vm::Terrain& one = MakeTerrain({0, 0, 0});
  EXPECT_EQ(one.HeightAt(60, 60), 0.0f);
  // 20 and 15 m off the middle is 25 m away, still within the level 30 m.
  EXPECT_EQ(one.HeightAt(60 + 20, 60 - 15), 0.0f);
  // Belongs to no object; it only carries the settings that GeneratedHeight reads.
  vm::Terrain settings;
  settings.seed = 2;
  float differs = 0;
  // The row z = 5 is at least 55 m from the middle, so it never crosses the level part, where both
  // seeds would agree.
  for (float x = 0; x <= 120; x += 10)
    differs = std::max(differs, std::abs(vm::Terrain::GeneratedHeight(settings, x, 5) - one.HeightAt(x, 5)));
  EXPECT_GT(differs, 1.0f);
}

TEST_F(TerrainTest, ColoursTheLevelGreenAndTheSteepGrey) {
  vm::Terrain& terrain = MakeTerrain({0, 0, 0});
  const vm::Mesh& mesh = *terrain.mesh();
  ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
  EXPECT_GT(mesh.groundPattern, 0.0f);
  int steepSeen = 0, level = 0, green = 0;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const vm::Color c = mesh.colors[i];
    // A normal this upright leans less than about 2.6 degrees. The height test leaves out flat
    // spots on hills.
    if (mesh.normals[i].y > 0.999f && mesh.positions[i].y == 0) {
      ++level;
      green += c.g > c.r * 1.15f;
    }
    // Below 0.6 the slope is steeper than about 53 degrees.
    if (mesh.normals[i].y < 0.6f) {
      ++steepSeen;
      EXPECT_LT(std::abs(c.r - c.g), 0.06f) << "steep ground is rock";
    }
  }
  // Without steep vertices the colour check in the loop would never have run.
  EXPECT_GT(steepSeen, 0);
  // Also fails when no level vertex was found, since 0 > 0 is false.
  EXPECT_GT(green, level * 7 / 10) << "level ground is mostly grass, with a few bare patches";
}

}  // namespace
