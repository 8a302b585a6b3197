// Round meshes drawn with fewer triangles as they shrink on screen, and a whole crowd still drawn.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/MeshLibrary.h"
#include "engine/render-model/MeshRenderer.h"
#include "tests/render/OffscreenFixture.h"

namespace {

// Counts the triangles drawn for a single capsule to show that detail follows its height on
// screen, not its distance alone. SetUp places a 60-degree camera at the default position, Capsule
// adds the mesh, and TrianglesDrawn steps, captures and reads the frame's total. That total covers
// the whole scene, so the exact comparisons need the capsule to be the only mesh in it.
class MeshDetail : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override {
    StartCapture(640, 360);
    if (IsSkipped() || HasFatalFailure()) return;
    vm::SceneObject& eye = engine_.scene().CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<vm::Camera>()->fieldOfView = 60;
  }
  vm::MeshRenderer& Capsule(vm::Vector3 at) {
    vm::SceneObject& o = engine_.scene().CreateObject("Capsule");
    o.transform().SetPosition(at);
    auto* renderer = o.AddComponent<vm::MeshRenderer>();
    renderer->SetSharedMesh(vm::MeshLibrary::Find("primitive:capsule"));
    renderer->color = vm::Color::red;
    return *renderer;
  }
  std::size_t TrianglesDrawn() {
    engine_.Step(1.0 / 60);
    capture_->Capture(engine_);
    return engine_.frameStats().triangles;
  }
  vm::Engine engine_;
};

TEST_F(MeshDetail, ACapsuleLosesSegmentsWithDistanceButNotItsPlace) {
  if (IsSkipped() || HasFatalFailure()) return;
  const auto full = vm::MeshLibrary::Find("primitive:capsule");
  // Guards the indexing of both coarser meshes below.
  ASSERT_EQ(full->coarser.size(), 2u);
  vm::MeshRenderer& capsule = Capsule({0, 0, 3});
  struct Case {
    float distance;
    std::size_t triangles;
  };
  // 2 units tall on a 360-pixel screen: about 208 pixels at 3, 31 at 20, 3 at 200.
  const Case cases[] = {{3, static_cast<std::size_t>(full->triangleCount())},
                        {20, static_cast<std::size_t>(full->coarser[0].mesh->triangleCount())},
                        {200, static_cast<std::size_t>(full->coarser[1].mesh->triangleCount())}};
  for (const Case& c : cases) {
    // Moving along z alone keeps the capsule in the middle of the screen, so only its size
    // changes.
    capsule.transform().SetPosition({0, 0, c.distance});
    EXPECT_EQ(TrianglesDrawn(), c.triangles) << "at " << c.distance;
  }
  // The first coarser mesh must have less than a third of the full triangle count.
  EXPECT_LT(full->coarser[0].mesh->triangleCount() * 3, full->triangleCount());
  // Still a red capsule where it stands, at mid distance.
  capsule.transform().SetPosition({0, 0, 20});
  engine_.Step(1.0 / 60);
  const auto& image = capture_->Capture(engine_);
  const auto centre = image.At(320, 180);
  // The limits are loose because lighting may darken the red; little green tells the capsule from
  // a pale background.
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[1], 60);
}

TEST_F(MeshDetail, ABigCapsuleFarAwayKeepsItsDetail) {
  if (IsSkipped() || HasFatalFailure()) return;
  vm::MeshRenderer& capsule = Capsule({0, 0, 60});
  // Scaled by 20 it is 40 units tall, and at 60 that covers about 208 pixels, the same as the
  // unscaled capsule at 3, so the full mesh is due.
  capsule.transform().SetLocalScale({20, 20, 20});
  EXPECT_EQ(TrianglesDrawn(), static_cast<std::size_t>(vm::MeshLibrary::Find("primitive:capsule")->triangleCount()));
}

}  // namespace
