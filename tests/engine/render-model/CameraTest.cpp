/*
 * Tests how a camera is chosen as the main one, how it maps between screen and world, and how a
 * scene file fills in its fields. The tests share a fixture that fixes the screen at 800 by 600,
 * so the centre is (400, 300), and puts the old size back afterwards. Screen points, picking rays
 * and the renderer's matrices are checked against one another, so a change to one of these
 * conversions must be matched in the others.
 */
#include "engine/render-model/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

using test::VectorNear;

class CameraTest : public testing::Test {
 protected:
  void SetUp() override { Application::SetScreen(800, 600, 100); }
  void TearDown() override { Application::SetScreen(saved.width, saved.height, saved.dpi); }

  // With the default tag the camera counts as live but is passed over by Camera::main().
  Camera& MakeCamera(const char* name, const char* tag = "Untagged") {
    SceneObject& o = engine.scene().CreateObject(name);
    o.SetTag(tag);
    return *o.AddComponent<Camera>();
  }

  // Read while the fixture is constructed, which is before SetUp changes the screen.
  ScreenSize saved{Application::screenWidth(), Application::screenHeight(), Application::screenDpi()};
  Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera("Minimap");
  Camera& disabled = MakeCamera("Cutscene", "MainCamera");
  disabled.SetEnabled(false);
  Camera& player = MakeCamera("Player", "MainCamera");
  EXPECT_EQ(Camera::main(), &player);
  // Enabling it again puts it behind the player's camera, although its object was created first.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &player) << "the one live first wins";
  player.object().SetActive(false);
  EXPECT_EQ(Camera::main(), &disabled);
  engine.scene().Destroy(disabled.object());
  // Destruction takes effect in the step, not in the call to Destroy. The player's object still
  // exists but is inactive, so neither main() nor allCameras() reports its camera.
  engine.Step(1.0 / 60);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u) << "only the minimap camera is live";
}

TEST_F(CameraTest, ScreenCentreRayRunsAlongTheCameraForward) {
  Camera& camera = MakeCamera("Eye");
  camera.nearClip = 0.5f;
  camera.transform().SetPosition({1, 2, 3});
  for (Vector3 euler : {Vector3(0, 0, 0), Vector3(0, 90, 0), Vector3(30, -45, 0), Vector3(-80, 170, 20)}) {
    camera.transform().SetEulerAngles(euler);
    const Ray ray = camera.ScreenPointToRay({400, 300, 0});
    EXPECT_TRUE(VectorNear(ray.direction, camera.transform().forward())) << test::Describe(euler);
    // The ray starts on the near plane and not at the camera itself, here 0.5 along forward from
    // (1, 2, 3).
    EXPECT_TRUE(VectorNear(ray.origin, Vector3(1, 2, 3) + camera.transform().forward() * 0.5f));
  }
}

TEST_F(CameraTest, WorldPointsLandWhereTheirRaysComeFrom) {
  Camera& camera = MakeCamera("Eye");
  camera.fieldOfView = 70;
  camera.transform().SetPosition({0, 1.6f, 0});
  camera.transform().SetEulerAngles({10, 30, 0});
  const Transform& t = camera.transform();
  struct Case {
    Vector3 offset;  // in the camera's right, up, forward
    bool right, above;
  };
  for (Case c : {Case{{2, 1, 10}, true, true}, Case{{-3, -0.5f, 6}, false, false}, Case{{0.5f, -2, 20}, true, false}}) {
    // Building the point from the camera's own axes means the expected side and depth are known
    // without repeating the projection: offset (2, 1, 10) is right of centre, above it and 10
    // deep.
    const Vector3 world = t.position() + t.right() * c.offset.x + t.up() * c.offset.y + t.forward() * c.offset.z;
    const Vector3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, c.offset.z, 1e-4f) << "depth in front of the camera";
    EXPECT_EQ(screen.x > 400, c.right) << "screen x grows to the right";
    EXPECT_EQ(screen.y > 300, c.above) << "screen y grows upward from the bottom";

    const Ray ray = camera.ScreenPointToRay(screen);
    const Vector3 toPoint = world - ray.origin;
    // Taking away the part of toPoint that lies along the ray leaves its distance from the ray.
    // This needs a direction of length 1: with direction (0, 0, 1), a toPoint of (0.2, 0, 5)
    // leaves 0.2.
    EXPECT_LT(Magnitude(toPoint - ray.direction * Dot(toPoint, ray.direction)), 1e-3f) << "the ray passes the point";

    // The renderer's matrices must agree with the picking maths.
    const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1);
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    // Dividing by w gives -1 to 1 across the view, which is moved to the viewport's 0 to 1, so the
    // middle goes from 0 to 0.5.
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, viewport.y, 1e-4f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
  }
}

TEST_F(CameraTest, SceneFileSetsTheLens) {
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 45, "nearClip": 0.1, "farClip": 300, "backgroundColor": "#000000", "depth": -1}}]}]})"));
  // The camera is found through the tag in the file, so this also shows that the tag was applied.
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->fieldOfView, 45.0f);
  EXPECT_EQ(camera->nearClip, 0.1f);
  EXPECT_EQ(camera->farClip, 300.0f);
  EXPECT_EQ(camera->backgroundColor, Color::black);
  EXPECT_EQ(camera->depth, -1.0f);
}

}  // namespace
}  // namespace vm
