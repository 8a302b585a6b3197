// The immediate-mode overlay on screen: full-screen textures multiplied by their tint, the texture
// the right way up, higher depths over lower ones whatever the call order, and the game's blood
// overlay fading over the scene.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render-model/Camera.h"
#include "engine/ui/Overlay.h"
#include "game/damage/BloodOverlayFade.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render_test::Near;

// A white top row over a grey bottom row, tinted red, covering the screen; a green marker asked
// for first but drawn over it by its depth, and a black one under it that must not show.
class TintedFlash : public vm::Component {
 public:
  TintedFlash() {
    texture.width = 1;
    texture.height = 2;
    texture.rgba = {255, 255, 255, 255, 128, 128, 128, 255};
  }
  vm::Texture texture;

 protected:
  void OnDrawOverlay() override {
    vm::Overlay::DrawTexture({100, 40, 40, 40}, nullptr, vm::Color::green, 5);
    vm::Overlay::DrawTexture(vm::Overlay::FullScreen(), &texture, vm::Color::red, 0);
    vm::Overlay::DrawTexture({200, 40, 40, 40}, nullptr, vm::Color::black, -3);
  }
};

class OverlayDrawing : public vm::render_test::OffscreenFixture {
 protected:
  void AddSky() {
    vm::SceneObject& eye = engine_.scene().CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<vm::Camera>()->backgroundColor = vm::Color::blue;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine_.Step(1.0 / 60);
  }
  // y up from the bottom, as the overlay's rectangles are.
  static std::array<int, 4> At(const vm::render::CapturedImage& image, int x, int y) {
    return image.At(x, image.height - 1 - y);
  }

  vm::Engine engine_;
};

TEST_F(OverlayDrawing, ATintedTextureCoversTheScreenInDepthOrder) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  AddSky();
  engine_.scene().CreateObject("Flash").AddComponent<TintedFlash>();
  Run(1.0 / 60);
  const vm::render::CapturedImage& image = capture_->Capture(engine_);
  // The texture's top row lands at the top of the screen; its grey row halves the tint below.
  for (int x : {1, 320, 638}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Near(At(image, x, 270), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(At(image, x, 90), {128, 0, 0}, 3));
  }
  EXPECT_TRUE(Near(At(image, 1, 358), {255, 0, 0}, 2)) << "the top-left corner";
  EXPECT_TRUE(Near(At(image, 120, 60), {0, 255, 0}, 2)) << "the higher depth lies on top";
  EXPECT_TRUE(Near(At(image, 220, 60), {128, 0, 0}, 3)) << "the lower depth lies beneath";
}

TEST_F(OverlayDrawing, TheBloodOverlayFadesOverTheScene) {
  StartCapture(320, 180);
  if (IsSkipped() || HasFatalFailure()) return;
  AddSky();
  auto* blood = engine_.scene().CreateObject("Blood").AddComponent<vaultmire::BloodOverlayFade>();
  blood->startColor = {1, 0, 0, 1};
  blood->endColor = {1, 0, 0, 0};
  blood->duration = 2;
  Run(1.0 / 60);
  EXPECT_TRUE(Near(At(capture_->Capture(engine_), 160, 90), {255, 0, 0}, 3)) << "opaque at first";
  Run(1.0);
  EXPECT_TRUE(Near(At(capture_->Capture(engine_), 160, 90), {128, 0, 127}, 6)) << "half-way through the fade";
  Run(1.1);
  EXPECT_TRUE(Near(At(capture_->Capture(engine_), 160, 90), {0, 0, 255}, 3)) << "gone when the fade ends";
}

}  // namespace
