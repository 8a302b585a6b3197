/*
 * Tests how mesh renderers get their mesh and colour from a scene file, how their world bounds
 * follow the transform, and which of them static batching marks. Each test builds its objects in
 * the fixture's own Engine, so nothing in the scene carries over. Meshes are looked up by name in
 * MeshLibrary and compared by pointer, so two lookups of a name are expected to give the same
 * mesh.
 */
#include "engine/render-model/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/render-model/MeshLibrary.h"
#include "engine/render-model/SkinnedMeshRenderer.h"
#include "engine/render-model/StaticBatching.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

using test::VectorNear;

class MeshRendererTest : public testing::Test {
 protected:
  // Keeps expected messages, such as the one for an unknown mesh, off the console. The setting
  // belongs to Log and not to the engine, so TearDown has to turn it back on.
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); }
  Engine engine;
};

TEST_F(MeshRendererTest, SceneFileNamesAPrimitiveAndAColour) {
  // Must exist before the scene is built, as the message it is asked for is logged during the
  // build.
  LogCapture log;
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"mesh": "primitive:box", "color": "#FF0000"}}]},
    {"name": "Zombie", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "primitive:capsule"}}]},
    {"name": "Typo", "components": [{"type": "MeshRenderer", "fields": {"mesh": "primitive:bx"}}]}]})"));
  auto* crate = engine.scene().Find("Crate")->GetComponent<MeshRenderer>();
  auto* zombie = engine.scene().Find("Zombie")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(crate && zombie);
  EXPECT_EQ(crate->sharedMesh(), MeshLibrary::Find("primitive:box"));
  EXPECT_EQ(crate->color, Color::red);
  EXPECT_EQ(zombie->sharedMesh(), MeshLibrary::Find("primitive:capsule"));
  // A wrong mesh name does not fail the build: the renderer is still created, with no mesh, and
  // the name is logged.
  EXPECT_EQ(engine.scene().Find("Typo")->GetComponent<MeshRenderer>()->sharedMesh(), nullptr);
  EXPECT_TRUE(log.Contains("unknown mesh \"primitive:bx\""));

  // A character swaps its mesh at run time.
  zombie->SetSharedMesh(MeshLibrary::Find("primitive:cylinder"));
  EXPECT_EQ(zombie->sharedMesh()->name, "primitive:cylinder");
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
  SceneObject& o = engine.scene().CreateObject("Pillar");
  auto* renderer = o.AddComponent<MeshRenderer>();
  renderer->SetSharedMesh(MeshLibrary::Find("primitive:box"));
  o.transform().SetPosition({10, 0, 0});
  o.transform().SetLocalScale({2, 4, 1});
  o.transform().SetEulerAngles({0, 90, 0});  // the box's depth now runs along X
  const Bounds b = renderer->worldBounds();
  EXPECT_TRUE(VectorNear(b.center, {10, 0, 0}));
  // The box primitive has half-size 0.5, so the scale (2, 4, 1) gives (1, 2, 0.5), and the quarter
  // turn about Y swaps X and Z to (0.5, 2, 1). The tolerance covers rounding in the rotation.
  EXPECT_TRUE(VectorNear(b.extents, {0.5f, 2, 1}, 1e-4f));
}

TEST_F(MeshRendererTest, StaticBatchingMarksMeshRenderersUnderTheRootOnly) {
  Scene& scene = engine.scene();
  SceneObject& level = scene.CreateObject("Level");
  SceneObject& wall = scene.CreateObject("Wall", &level.transform());
  SceneObject& hidden = scene.CreateObject("Hidden", &wall.transform());
  SceneObject& zombie = scene.CreateObject("Zombie", &level.transform());
  SceneObject& pickup = scene.CreateObject("Pickup");
  // Switched off before its renderer is added, so that renderer has not been live, yet batching
  // must still count it.
  hidden.SetActive(false);
  auto* onRoot = level.AddComponent<MeshRenderer>();
  auto* onWall = wall.AddComponent<MeshRenderer>();
  auto* onHidden = hidden.AddComponent<MeshRenderer>();
  auto* skinned = zombie.AddComponent<SkinnedMeshRenderer>();
  auto* outside = pickup.AddComponent<MeshRenderer>();

  // The three are those on Level, Wall and Hidden: the root itself counts, and so do deeper and
  // inactive objects.
  EXPECT_EQ(StaticBatching::Combine(level.transform()), 3);
  EXPECT_TRUE(onRoot->isStaticBatched());
  EXPECT_TRUE(onWall->isStaticBatched());
  EXPECT_TRUE(onHidden->isStaticBatched());
  EXPECT_FALSE(outside->isStaticBatched());
  (void)skinned;  // not among the 3: only MeshRenderers are combined
  EXPECT_EQ(StaticBatching::Combine(level.transform()), 0) << "already combined";
  // The result counts only newly marked renderers, so starting from a child whose subtree is
  // already done also gives 0.
  EXPECT_EQ(StaticBatching::Combine(wall.transform()), 0);
}

}  // namespace
}  // namespace vm
