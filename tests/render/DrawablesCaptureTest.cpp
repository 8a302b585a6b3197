// What the renderer draws follows what is live, frame by frame: a part or a canvas switched off,
// deactivated or destroyed in the middle of a frame is gone from the next picture and back when it
// comes back; see-through parts of one mesh blend in the order they became live.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/MeshLibrary.h"
#include "engine/render-model/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render_test::Near;

constexpr std::array<int, 3> kSky{0, 0, 255};

// Destroys its own object in its OnFrame, once told to.
class SelfDestruct : public vm::Component {
 public:
  bool armed = false;

 protected:
  void OnFrame() override {
    if (armed) object().scene().Destroy(object());
  }
};

class DrawablesCapture : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override {
    StartCapture(320, 180);
    if (IsSkipped() || HasFatalFailure()) return;
    vm::SceneObject& eye = engine_.scene().CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<vm::Camera>()->backgroundColor = vm::Color::blue;
  }
  vm::MeshRenderer& Box(const char* name, vm::Vector3 at, vm::Color colour) {
    vm::SceneObject& o = engine_.scene().CreateObject(name);
    o.transform().SetPosition(at);
    auto* renderer = o.AddComponent<vm::MeshRenderer>();
    renderer->SetSharedMesh(vm::MeshLibrary::Find("primitive:box"));
    renderer->color = colour;
    return *renderer;
  }
  // A canvas with a green square in its bottom-left corner.
  vm::Canvas& CornerPanel() {
    vm::SceneObject& root = engine_.scene().CreateObject("Canvas");
    auto* canvas = root.AddComponent<vm::Canvas>();
    vm::SceneObject& panel = engine_.scene().CreateObject("Panel", &root.transform());
    auto* rect = panel.AddComponent<vm::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {200, 200};
    panel.AddComponent<vm::Image>()->color = vm::Color::green;
    return *canvas;
  }
  const vm::render::CapturedImage& Frame() {
    engine_.Step(1.0 / 60);
    return capture_->Capture(engine_);
  }

  vm::Engine engine_;
};

TEST_F(DrawablesCapture, APartOrACanvasIsDrawnExactlyWhileLive) {
  if (IsSkipped() || HasFatalFailure()) return;
  vm::MeshRenderer& box = Box("Box", {0, 0, 3}, vm::Color::red);
  auto* fuse = box.object().AddComponent<SelfDestruct>();
  vm::Canvas& canvas = CornerPanel();
  struct Step {
    const char* what;
    void (*change)(vm::MeshRenderer&, vm::Canvas&, SelfDestruct&);
    bool boxDrawn, panelDrawn;
  };
  const Step steps[] = {
      {"both live", [](vm::MeshRenderer&, vm::Canvas&, SelfDestruct&) {}, true, true},
      {"renderer disabled", [](vm::MeshRenderer& b, vm::Canvas&, SelfDestruct&) { b.SetEnabled(false); }, false, true},
      {"renderer enabled", [](vm::MeshRenderer& b, vm::Canvas&, SelfDestruct&) { b.SetEnabled(true); }, true, true},
      {"canvas disabled", [](vm::MeshRenderer&, vm::Canvas& c, SelfDestruct&) { c.SetEnabled(false); }, true, false},
      {"canvas enabled", [](vm::MeshRenderer&, vm::Canvas& c, SelfDestruct&) { c.SetEnabled(true); }, true, true},
      {"box deactivated", [](vm::MeshRenderer& b, vm::Canvas&, SelfDestruct&) { b.object().SetActive(false); }, false, true},
      {"box activated", [](vm::MeshRenderer& b, vm::Canvas&, SelfDestruct&) { b.object().SetActive(true); }, true, true},
      // The last step: the box is gone after it, so nothing below may touch it.
      {"box destroyed by its own OnFrame", [](vm::MeshRenderer&, vm::Canvas&, SelfDestruct& f) { f.armed = true; }, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(box, canvas, *fuse);
    const vm::render::CapturedImage& image = Frame();
    const auto centre = image.At(160, 90);
    EXPECT_EQ(Near(centre, kSky, 2), !step.boxDrawn) << centre[0] << " " << centre[1] << " " << centre[2];
    if (step.boxDrawn) {
      EXPECT_GT(centre[0], centre[2]) << "red over the sky";
    }
    EXPECT_EQ(Near(image.At(2, 177), {0, 255, 0}, 2), step.panelDrawn);
  }
  EXPECT_EQ(engine_.scene().Find("Box"), nullptr);
  EXPECT_TRUE(Near(Frame().At(160, 90), kSky, 2)) << "a frame after the destruction draws without it";
}

TEST_F(DrawablesCapture, SeeThroughPartsOfOneMeshBlendInTheOrderTheyBecameLive) {
  if (IsSkipped() || HasFatalFailure()) return;
  // Half see-through, the red one in front: neither hides the other, and the one drawn last
  // leaves twice as much of its colour as the one under it.
  vm::MeshRenderer& red = Box("Red", {0, 0, 3}, {1, 0, 0, 0.5f});
  Box("Green", {0, 0, 3.5f}, {0, 1, 0, 0.5f});
  const auto first = Frame().At(160, 90);
  EXPECT_GT(first[1], first[0] + 10) << "green became live last, so it is blended last";
  red.SetEnabled(false);
  red.SetEnabled(true);
  const auto second = Frame().At(160, 90);
  EXPECT_GT(second[0], second[1] + 10) << "red, enabled again, now comes last";
}

}  // namespace
