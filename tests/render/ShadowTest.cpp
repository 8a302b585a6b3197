// The sun's shadows: the ground under a tree is darker than the open ground beside it while
// shadows are on, and the same once the settings store turns them off; a scene without an
// Atmosphere draws no sky and no shadow.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/render-model/Atmosphere.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/MeshLibrary.h"
#include "engine/render-model/MeshRenderer.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::Vector3;

class ShadowTest : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override {
    StartCapture(480, 320);
    if (IsSkipped() || HasFatalFailure()) return;
    Part("Ground", "primitive:box", {0, -0.5f, 0}, {60, 1, 60}, {0.3f, 0.45f, 0.2f, 1});
    // A tree: a trunk and a broad crown, the sun low in the east, so the crown's shadow falls 4 m west.
    Part("Trunk", "primitive:cylinder", {0, 2, 0}, {0.4f, 2, 0.4f}, {0.35f, 0.25f, 0.15f, 1});
    Part("Crown", "primitive:sphere", {0, 4, 0}, {3, 3, 3}, {0.15f, 0.35f, 0.15f, 1});
    atmosphere_ = engine_.scene().CreateObject("Sky").AddComponent<vm::Atmosphere>();
    atmosphere_->towardSun = {1, 1, 0};
    vm::SceneObject& eye = engine_.scene().CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({-4, 14, -12});
    eye.transform().SetRotation(vm::Quaternion(glm::radians(Vector3(50, 0, 0))));
    camera_ = eye.AddComponent<vm::Camera>();
  }
  void TearDown() override {
    vm::Settings::Close();
    OffscreenFixture::TearDown();
  }
  void Part(const char* name, const char* mesh, Vector3 at, Vector3 scale, vm::Color colour) {
    vm::SceneObject& o = engine_.scene().CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto* renderer = o.AddComponent<vm::MeshRenderer>();
    renderer->SetSharedMesh(vm::MeshLibrary::Find(mesh));
    renderer->color = colour;
  }
  // The brightness of the ground at a world point, as drawn.
  float GroundAt(const vm::render::CapturedImage& image, Vector3 at) {
    const Vector3 screen = camera_->WorldToScreenPoint(at);
    const auto p = image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    return static_cast<float>(p[0] + p[1] + p[2]);
  }

  vm::Engine engine_;
  vm::Atmosphere* atmosphere_ = nullptr;
  vm::Camera* camera_ = nullptr;
};

TEST_F(ShadowTest, TheGroundUnderATreeIsAQuarterDarkerUntilShadowsAreTurnedOff) {
  if (IsSkipped() || HasFatalFailure()) return;
  const Vector3 underCrown(-4, 0, 0), open(-4, 0, 6);
  engine_.Step(1.0 / 60);
  const vm::render::CapturedImage& on = capture_->Capture(engine_);
  const float shaded = GroundAt(on, underCrown), lit = GroundAt(on, open);
  EXPECT_LT(shaded, lit * 0.75f) << "in shade " << shaded << ", in the open " << lit;

  vm::Settings::SetInt(vm::Atmosphere::kShadowsSetting, 0);
  const vm::render::CapturedImage& off = capture_->Capture(engine_);
  EXPECT_NEAR(GroundAt(off, underCrown), GroundAt(off, open), lit * 0.05f);
  EXPECT_NEAR(GroundAt(off, open), lit, lit * 0.05f) << "the open ground is lit the same either way";

  vm::Settings::SetInt(vm::Atmosphere::kShadowsSetting, 1);
  atmosphere_->castShadows = false;
  const vm::render::CapturedImage& unwanted = capture_->Capture(engine_);
  EXPECT_NEAR(GroundAt(unwanted, underCrown), GroundAt(unwanted, open), lit * 0.05f);
}

// The sun's view drawn after one frame serves the next frame only: a capture of a changed scene
// without a step between shows the shadows of the scene as it is now.
TEST_F(ShadowTest, AShadowFollowsItsCasterIntoTheNextCapture) {
  if (IsSkipped() || HasFatalFailure()) return;
  const Vector3 underCrown(-4, 0, 0), open(-4, 0, 6);
  engine_.Step(1.0 / 60);
  const vm::render::CapturedImage& first = capture_->Capture(engine_);
  const float lit = GroundAt(first, open);
  ASSERT_LT(GroundAt(first, underCrown), lit * 0.75f);
  engine_.scene().Find("Crown")->transform().SetPosition({0, 4, 6});  // the tree moves 6 m
  engine_.scene().Find("Trunk")->transform().SetPosition({0, 2, 6});
  const vm::render::CapturedImage& moved = capture_->Capture(engine_);
  EXPECT_NEAR(GroundAt(moved, underCrown), lit, lit * 0.05f) << "the old shadow is gone";
  engine_.Step(1.0 / 60);
  for (int frame = 0; frame < 3; ++frame) {
    engine_.Step(1.0 / 60);
    const vm::render::CapturedImage& stepped = capture_->Capture(engine_);
    EXPECT_LT(GroundAt(stepped, {-4, 0, 6}), lit * 0.75f) << "frame " << frame << ": the new one is there";
    EXPECT_NEAR(GroundAt(stepped, underCrown), lit, lit * 0.05f) << "frame " << frame;
  }
}

TEST_F(ShadowTest, TheSkyRunsFromHorizonToZenithAndGoesWithItsAtmosphere) {
  if (IsSkipped() || HasFatalFailure()) return;
  camera_->transform().SetRotation(vm::Quaternion(glm::radians(Vector3(-60, 0, 0))));  // looking up
  const vm::render::CapturedImage& sky = capture_->Capture(engine_);
  const auto top = sky.At(240, 2), lower = sky.At(240, 318);
  EXPECT_GT(top[2], top[0] + 40) << "blue high up";
  EXPECT_LT(top[0], lower[0]) << "paler toward the horizon";
  atmosphere_->object().SetActive(false);
  const vm::render::CapturedImage& plain = capture_->Capture(engine_);
  const vm::Color background = camera_->backgroundColor;
  EXPECT_TRUE(vm::render_test::Near(plain.At(240, 2), {int(background.r * 255 + 0.5f), int(background.g * 255 + 0.5f),
                                                       int(background.b * 255 + 0.5f)}, 2));
}

}  // namespace
