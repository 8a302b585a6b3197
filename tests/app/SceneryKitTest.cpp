// The scenery kit as shipped: each piece loads, is solid somewhere on the scenery layer, is solid
// only where something is drawn, and draws fewer triangles far away than near, without vanishing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/SceneryMaker.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render-model/MeshRendererBase.h"
#include "game/core/GameLayers.h"

namespace {

using vm::Vector3;

// A ray meets a box on its very face, so drawn bounds are widened by this much on each side before
// a point counts as outside.
constexpr float kSlack = 0.05f;

// Both ends count as inside: with a slack of 0.05, bounds from 0 to 1 take a point at 1.04 and
// refuse one at 1.06.
bool Inside(const vm::Bounds& b, Vector3 p, float slack) {
  const Vector3 lo = b.min() - Vector3(slack), hi = b.max() + Vector3(slack);
  return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
}

TEST(SceneryKit, EveryPieceIsSolidOnlyWhereItIsDrawnAndCoarserFarAway) {
  const auto pieces = vaultmire::SceneryMaker::MakeAll();
  ASSERT_GE(pieces.size(), 20u);
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.path);
    vm::EngineOptions options;
    options.contentRoot = VAULTMIRE_CONTENT_DIR;
    // Each piece gets an engine of its own, so the rays below cannot meet a piece made earlier.
    vm::Engine engine(options);
    vaultmire::GameLayers::Register(engine);
    auto loaded = engine.templates().Load("templates/" + piece.path);
    ASSERT_TRUE(loaded) << loaded.error();
    vm::SceneObject* made = vm::CreateFrom(**loaded, {0, 0, 0}, vm::Quaternion(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    engine.Step(0.02);

    const auto boxes = made->GetComponentsInChildren<vm::BoxCollider>();
    EXPECT_FALSE(boxes.empty()) << "solid somewhere";
    for (const auto* box : boxes) EXPECT_EQ(box->object().layer(), vaultmire::GameLayers::kScenery) << box->object().name();

    const auto renderers = made->GetComponentsInChildren<vm::MeshRendererBase>();
    // Starts from a real renderer, so no default box joins the union; the piece needs at least one
    // renderer.
    vm::Bounds drawn = renderers.front()->worldBounds();
    std::size_t near = 0, far = 0;
    for (const auto* r : renderers) {
      const vm::Bounds b = r->worldBounds();
      drawn.Encapsulate(b.min());
      drawn.Encapsulate(b.max());
      // Only renderers drawn at that distance add their triangles: a 500-triangle mesh drawn near
      // and a 60-triangle one in its place far away give 500 against 60.
      near += r->DrawnAt(10) ? static_cast<std::size_t>(r->sharedMesh()->triangleCount()) : 0;
      far += r->DrawnAt(100) ? static_cast<std::size_t>(r->sharedMesh()->triangleCount()) : 0;
    }
    EXPECT_GT(far, 0u) << "still drawn far away";
    EXPECT_LT(far, near) << "coarser far away";

    // Rays down onto the piece and in from its four sides: whatever they meet is drawn there.
    vm::PhysicsWorld& world = vm::PhysicsWorld::Of(engine);
    const vm::LayerMask scenery = vm::LayerMask::Of(vaultmire::GameLayers::kScenery);
    int hits = 0;
    // A miss is no failure, since a piece need not fill its bounds; hits are counted so that the
    // test cannot pass on rays that met nothing.
    const auto cast = [&](Vector3 from, Vector3 direction) {
      const auto hit = world.RayCast(from, direction, 200, scenery);
      if (!hit) return;
      ++hits;
      EXPECT_TRUE(Inside(drawn, hit->point, kSlack)) << "solid outside what is drawn at " << hit->point.x << ", "
                                                     << hit->point.y << ", " << hit->point.z;
      // Stricter than the check before it: a collider across the gap between two posts lies within
      // the bounds of the whole piece but on neither post.
      const bool onAPart = std::any_of(renderers.begin(), renderers.end(),
                                       [&](const auto* r) { return Inside(r->worldBounds(), hit->point, kSlack); });
      EXPECT_TRUE(onAPart) << hit->collider->object().name() << ": an unseen wall at " << hit->point.x << ", " << hit->point.y << ", " << hit->point.z;
    };
    const Vector3 lo = drawn.min(), size = drawn.size();
    constexpr int kLines = 30;
    for (int i = 0; i <= kLines; ++i)
      for (int j = 0; j <= kLines; ++j) {
        // Both ends are included: 31 by 31 points for each of five directions, 4805 rays, with i =
        // 15 giving 0.5. The rays start 5 units outside the bounds, and none comes from below.
        const float u = static_cast<float>(i) / kLines, v = static_cast<float>(j) / kLines;
        cast({lo.x + size.x * u, drawn.max().y + 5, lo.z + size.z * v}, {0, -1, 0});
        cast({lo.x - 5, lo.y + size.y * v, lo.z + size.z * u}, {1, 0, 0});
        cast({drawn.max().x + 5, lo.y + size.y * v, lo.z + size.z * u}, {-1, 0, 0});
        cast({lo.x + size.x * u, lo.y + size.y * v, lo.z - 5}, {0, 0, 1});
        cast({lo.x + size.x * u, lo.y + size.y * v, drawn.max().z + 5}, {0, 0, -1});
      }
    EXPECT_GT(hits, 0);
  }
}

}  // namespace
