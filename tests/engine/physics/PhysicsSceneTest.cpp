/*
 * Builds small scenes from JSON or in code and judges their colliders by rays, by logged warnings
 * and by whether they joined the world. Load() takes JSON through parsing and a scene build, and
 * the hooks of the built components have run when it returns. The two helper components are
 * registered under names the JSON can use, so that they act from inside a build. Colliders made in
 * code are given their data first and need a Step() before a test looks for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Log.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::Vector3;

class PhysicsSceneTest : public vmtest::PhysicsTest {
 protected:
  ::testing::AssertionResult Load(std::string_view json) {
    vm::Result<vm::SceneDescription> parsed = vm::SceneLoader::ParseSceneText(json, "physics.json", engine.templates());
    if (!parsed) return ::testing::AssertionFailure() << parsed.error();
    scene.BeginBuild();
    vm::Status built = vm::SceneLoader::Build(*parsed, scene);
    if (!built) {
      scene.DiscardBuild();
      return ::testing::AssertionFailure() << built.error();
    }
    scene.EndBuild();
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PhysicsSceneTest, ASceneSetsTheLayerMatrixGravityAndItsCollidersFromItsFile) {
  world.SetLayersCollide(14, 14, false);  // as a game may have set it
  // Opened before Load, since the warnings about bad layer pairs come while the scene is being
  // loaded.
  vm::LogCapture log;
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Physics", "components": [{"type": "PhysicsSettings",
      "fields": {"ignoredLayerPairs": [[9, 16], [2.5, 3], [40, 1]], "gravity": [0, -5, 0]}}]},
    {"name": "Floor", "layer": 16, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Rocket", "position": [0, 5, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}},
                    {"type": "RigidBody", "fields": {"mass": 3, "collisionDetection": "Continuous"}}]},
    {"name": "Pickup", "position": [8, 1, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}}]}
  ]})"));
  EXPECT_FALSE(world.LayersCollide(9, 16));
  EXPECT_TRUE(world.LayersCollide(14, 14)) << "the file's list replaces the matrix the world had";
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 2) << "[2.5, 3] and [40, 1] are not pairs of layers";
  EXPECT_FLOAT_EQ(world.gravity().y, -5);

  Seconds(1);
  vm::SceneObject* rocket = scene.Find("Rocket");
  ASSERT_NE(rocket, nullptr);
  // Free fall for one second under 5 m/s² covers 0.5 * 5 * 1 = 2.5 m, so the rocket should be near
  // y = 2.5. The tolerance leaves room for the 50 separate steps, which do not land exactly on the
  // formula.
  EXPECT_NEAR(rocket->transform().position().y, 5 - 0.5f * 5, 0.1f) << "under the scene's gravity";
  EXPECT_EQ(rocket->GetComponent<vm::RigidBody>()->collisionDetection, vm::CollisionDetectionMode::Continuous);
  // Cast at x = z = 3 to miss the rocket falling at x = z = 0. The floor is centred at -0.5 and 1
  // m thick, so its top is at y = 0.
  auto hit = world.RayCast({3, 5, 3}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Floor");
  EXPECT_NEAR(hit->point.y, 0, 1e-3f);
  // The floor reaches x = 10, so it also lies under the pickup at x = 8. The ray passes through
  // the trigger, which spans y 0.5 to 1.5, and still has something solid to hit.
  EXPECT_FALSE(world.RayCast({8, 5, 0}, {0, -1, 0})->collider->isTrigger) << "the pickup is a trigger";
}

// Casts straight down when it is enabled, as markers settling on the ground do.
class CastsDownAtStart : public vm::Component {
 public:
  bool found = false;

 protected:
  void OnEnabled() override { found = vm::Physics::RayCast(transform().position(), {0, -1, 0}).has_value(); }
};

// Switches the collider of "Crate" off when it is created, before the crate's own hooks.
class SwitchesTheCrateOff : public vm::Component {
 protected:
  // Neither lookup is checked, so a scene using this component must hold an object named "Crate"
  // with a BoxCollider. The crate may be listed later in the file, because the build has made its
  // objects before the hooks run.
  void OnCreated() override { object().scene().Find("Crate")->GetComponent<vm::BoxCollider>()->SetEnabled(false); }
};

// Constructed before the tests run, so both names are known when a scene's "type" asks for them.
// The builder functions are empty because neither component has fields to load.
const vm::ClassRegistrar<CastsDownAtStart> kCastsDown("PhysicsSceneCastsDown", [](vm::ClassBuilder<CastsDownAtStart>&) {});
const vm::ClassRegistrar<SwitchesTheCrateOff> kSwitches("PhysicsSceneSwitchesTheCrateOff",
                                                         [](vm::ClassBuilder<SwitchesTheCrateOff>&) {});

// A build's colliders are in the world before any of its hooks runs, so a cast at start meets one
// listed later in the file; one an earlier hook switched off before it started is gone once the
// build's hooks are done.
TEST_F(PhysicsSceneTest, ABuildsCollidersMeetCastsAtStartWhereverTheyAreListed) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Caster", "position": [0, 5, 0], "components": [{"type": "PhysicsSceneCastsDown"}]},
    {"name": "Switch", "components": [{"type": "PhysicsSceneSwitchesTheCrateOff"}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Crate", "position": [50, 0.5, 0], "components": [{"type": "BoxCollider"}]}
  ]})"));
  // Read with no Step() in between: the cast was made inside Load, and a floor that waited for the
  // first step would have been missed.
  EXPECT_TRUE(scene.Find("Caster")->GetComponent<CastsDownAtStart>()->found) << "the floor, listed after it";
  EXPECT_TRUE(world.RayCast({0, 5, 0}, {0, -1, 0}));
  // The floor ends at x = 10, so at x = 50 only the crate could stop this ray.
  EXPECT_FALSE(world.RayCast({50, 5, 0}, {0, -1, 0})) << "the crate was switched off before it started";
  // Checks again after a step, in case placing the waiting colliders brings the crate back. Only
  // the floor should then be counted.
  Step();
  EXPECT_FALSE(world.RayCast({50, 5, 0}, {0, -1, 0}));
  EXPECT_EQ(world.standaloneColliderCount(), 1);
}

TEST_F(PhysicsSceneTest, AHeightFieldSpreadsFromItsOriginAlongXAndZ) {
  // 3 columns by 2 rows, 2 m apart; heights row by row.
  vm::SceneObject& land = Object("land", {10, 1, 20});
  auto& field = *land.AddComponent<vm::HeightFieldCollider>();
  field.columns = 3;
  field.rows = 2;
  field.cellSize = 2;
  // Height 4 is at row 0, column 2, which puts it at x = 10 + 2 * 2 = 14 and z = 20. With the
  // object at y = 1, the surface there is at y = 5.
  field.heights = {0, 1, 4, 2, 2, 2};
  Step();
  ASSERT_TRUE(field.inWorld());
  struct Case {
    float x, z, height;
  };
  // Points on its rim are nudged a millimetre inside.
  const Case cases[] = {
      {10.001f, 20.001f, 0}, {12, 20.001f, 1}, {13.999f, 20.001f, 4},  // row 0
      {10.001f, 21.999f, 2}, {13.999f, 21.999f, 2},                  // row 1
      {13, 20.001f, 2.5f},                                           // halfway along an edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    auto hit = world.RayCast({c.x, 50, c.z}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1 + c.height, 0.01f);
  }
  EXPECT_FALSE(world.RayCast({12, -5, 21}, {0, 1, 0})) << "solid from above only";
  EXPECT_FALSE(world.RayCast({17, 50, 21}, {0, -1, 0})) << "nothing past its last column";
}

TEST_F(PhysicsSceneTest, BrokenMeshesAndHeightFieldsAreRefusedWithAWarningAndTakeNewDataLater) {
  struct Case {
    const char* name;
    std::vector<float> heights;
    int columns, rows;
    float cellSize;
    const char* says;
  };
  // The "thin" and "nan" grids have the right number of heights, so only the fault they are named
  // for can be reported. "huge" has too few heights as well, yet the side limit must be the one
  // warning, so that check has to come before the count.
  const Case fields[] = {
      {"short", {0, 0, 0}, 2, 2, 1, "3 heights for a 2 x 2 grid"},
      {"thin", {0, 0}, 1, 2, 1, "each side takes 2 to"},
      {"huge", {0, 0, 0, 0}, 2, 1 << 20, 1, "each side takes 2 to"},
      {"flat", {0, 0, 0, 0}, 2, 2, 0, "cellSize must be a positive number"},
      {"nan", {0, NAN, 0, 0}, 2, 2, 1, "not a finite number"},
  };
  for (const Case& c : fields) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count of one cannot include an earlier case's warning.
    vm::LogCapture log;
    auto& field = *Object(c.name, {0, 0, 0}).AddComponent<vm::HeightFieldCollider>();
    field.heights = c.heights;
    field.columns = c.columns;
    field.rows = c.rows;
    field.cellSize = c.cellSize;
    // Several steps, because a refused field stays in the scene and each step is another chance to
    // repeat the warning.
    Step(3);
    EXPECT_FALSE(field.inWorld());
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1) << "said once, not every step";
    field.heights = {0, 0, 0, 0};
    field.columns = field.rows = 2;
    field.cellSize = 1;
    field.Rebuild();  // the grid may be the same size: say it changed
    Step();
    EXPECT_TRUE(field.inWorld()) << "mended, it joins";
    scene.Destroy(field.object());
  }

  const struct {
    std::vector<int> indices;
    const char* says;
  } meshes[] = {
      {{0, 1}, "do not make whole triangles"},
      {{0, 1, 7}, "index 7 at 2 is outside the 3 vertices"},
      {{0, -1, 2}, "index -1"},
  };
  for (const auto& c : meshes) {
    SCOPED_TRACE(c.says);
    vm::LogCapture log;
    auto& mesh = *Object("mesh", {0, 0, 0}).AddComponent<vm::MeshCollider>();
    // Taken in the order 0, 1, 2 the triangle's normal is (0, 0, 1) x (1, 0, 0) = (0, 1, 0), so it
    // faces up towards the ray cast below. The ray at x = z = 0.2 falls inside it, since 0.2 + 0.2
    // is less than 1.
    mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh.indices = c.indices;
    Step();
    EXPECT_FALSE(mesh.inWorld());
    EXPECT_TRUE(log.Contains(c.says));
    mesh.indices = {0, 1, 2};
    mesh.Rebuild();
    Step();
    EXPECT_TRUE(mesh.inWorld());
    EXPECT_TRUE(world.RayCast({0.2f, 3, 0.2f}, {0, -1, 0}));
    scene.Destroy(mesh.object());
    // The next case casts at the same spot, where a mesh left over from this one would answer the
    // ray in its place.
    Step();
  }
}

}  // namespace
