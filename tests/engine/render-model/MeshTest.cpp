/*
 * Checks the built-in shapes through one table: each case holds a mesh, the bounds it must fill
 * and a point that lies behind all its faces. The first test walks vertices and then triangles,
 * comparing normals, winding and bounds with that table. The second welds vertices by position and
 * counts directed edges to prove that the closed shapes have no gaps. The last asks the library
 * for shapes by name and expects the same object each time.
 */
#include "engine/render-model/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render-model/MeshLibrary.h"
#include "tests/engine/math/MathExpect.h"

namespace vm {
namespace {

using test::VectorNear;

// Segment counts are multiples of 4, so the rings reach the full radius on both axes.
struct PrimitiveCase {
  std::string label;
  Mesh mesh;
  Vector3 min, max;
  bool closed;          // a surface with no holes
  Vector3 insidePoint;  // every outward normal points away from it (all these shapes are convex)
};

std::vector<PrimitiveCase> Cases() {
  return {
      {"box", Mesh::Box(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {0, 0, 0}},
      {"sphere", Mesh::Sphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {0, 0, 0}},
      {"coarsest sphere", Mesh::Sphere(4), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {0, 0, 0}},
      {"capsule", Mesh::Capsule(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {0, 0, 0}},
      {"cylinder", Mesh::Cylinder(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {0, 0, 0}},
      {"cone", Mesh::Cone(8), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {0, 0, 0}},
      {"plane", Mesh::Plane(), {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false, {0, -1, 0}},
  };
}

// Positions rounded so that seam and pole copies of one point compare equal.
std::tuple<long, long, long> Weld(Vector3 p) {
  // At this scale 0.5 becomes 5000, and a rounding residue such as -4e-8, left where a sine should
  // be zero, becomes 0, so both copies give the same key.
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(MeshTest, PrimitivesHaveOutwardNormalsClockwiseWindingAndTightBounds) {
  for (const PrimitiveCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    const Mesh& m = c.mesh;
    ASSERT_GT(m.triangleCount(), 0);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    EXPECT_TRUE(VectorNear(m.bounds.min(), c.min));
    EXPECT_TRUE(VectorNear(m.bounds.max(), c.max));

    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      EXPECT_NEAR(Magnitude(m.normals[i]), 1.0f, 1e-5f);
      // For the plane the inside point is one unit below it, so the difference has y = 1 at each
      // vertex and only an upward normal passes.
      EXPECT_GT(Dot(m.normals[i], m.positions[i] - c.insidePoint), 0.0f) << "vertex " << i;
    }
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const std::uint32_t a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
      // Has to come before the positions are read with these indices, and stops the test if one is
      // out of range.
      ASSERT_LT(std::max({a, b, d}), static_cast<std::uint32_t>(m.vertexCount()));
      // With corners (0,0,0), (0,0,1), (1,0,0) this gives (0,1,0), so the order of the corners
      // decides which side the face points to.
      const Vector3 faceNormal = Cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
      // The length is twice the triangle's area, so a triangle collapsed to a line or a point, as
      // can happen at a pole, fails here.
      EXPECT_GT(Magnitude(faceNormal), 1e-6f) << "degenerate triangle " << t / 3;
      EXPECT_GT(Dot(faceNormal, m.normals[a] + m.normals[b] + m.normals[d]), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(MeshTest, ClosedPrimitivesShareEveryEdgeWithOneNeighbourWoundTheOtherWay) {
  for (const PrimitiveCase& c : Cases()) {
    // An open surface has border edges with no neighbour, so the reverse lookup below would fail
    // for the plane.
    if (!c.closed) continue;
    SCOPED_TRACE(c.label);
    const Mesh& m = c.mesh;
    // Directed edges: in a closed, consistently wound surface each appears once, and so does
    // its reverse.
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    // The step (k + 1) % 3 makes the edges 0-1, 1-2 and 2-0. Keys are positions and not indices,
    // because vertices doubled along a seam would otherwise look like a gap.
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k)
        ++edges[{Weld(m.positions[m.indices[t + k]]), Weld(m.positions[m.indices[t + (k + 1) % 3]])}];
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << "an edge wound the same way twice";
      const auto reverse = edges.find({edge.second, edge.first});
      EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "an open or inconsistently wound edge";
    }
  }
}

TEST(MeshTest, LibrarySharesOneCopyOfEachPrimitive) {
  for (std::string_view name : MeshLibrary::PrimitiveNames()) {
    std::shared_ptr<const Mesh> mesh = MeshLibrary::Find(name);
    ASSERT_NE(mesh, nullptr) << name;
    EXPECT_EQ(mesh->name, name);
    // Compares the pointers, so an equal mesh built a second time would not pass.
    EXPECT_EQ(MeshLibrary::Find(name), mesh);
  }
  EXPECT_EQ(MeshLibrary::Find("primitive:teapot"), nullptr);
  EXPECT_EQ(MeshLibrary::Find("box"), nullptr);
}

}  // namespace
}  // namespace vm
