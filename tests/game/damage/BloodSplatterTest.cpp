// The full-screen blood overlays: the fading splatter and the one that stays, as the draw list
// receives them.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/OverlayDrawList.h"
#include "game/damage/BloodOverlayFade.h"
#include "game/damage/BloodOverlay.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render-model/TextureFiles.h"
#include "tests/engine/ui/UiScene.h"

namespace vaultmire {
namespace {

// 20 frames make one second, so the frame counts below are seconds times 20.
constexpr double kFrame = 0.05;

class BloodOverlays : public testing::Test, public vm::test::OwnContentFixture {
 protected:
  // The content folder starts out as the test's own, so the texture has to be written there.
  // Components name it by its path below textures.
  BloodOverlays() : OwnContentFixture({.frame = kFrame, .quietLog = true}) {
    vm::test::WritePng(content.path() / "textures" / "gore" / "splatter.png", 8, 8);
  }

  // Returns a sorted copy, lowest depth first, that stays unchanged when later frames fill the
  // list again.
  std::vector<vm::OverlayItem> Drawn() {
    vm::OverlayDrawList& list = engine.GetOrCreateModule<vm::OverlayDrawList>();
    list.SortForDrawing();
    return list.items();
  }

  // Gives the full-screen rectangle a fixed size to compare with.
  vmtest::ScopedScreen screen{1280, 720};
};

// The alpha falls in a straight line, 1 minus time over 3 s: 15 frames are 0.75 s and leave 0.75.
// From 3 s to 4 s the splatter is still drawn, fully transparent.
TEST_F(BloodOverlays, WithTheDefaultsItFadesFromOpaqueToTransparentOverThreeSecondsAndGoesAfterFour) {
  // A Ref turns false once its object is destroyed, which is how the end of the splatter is seen.
  vm::Ref<vm::SceneObject> splatter = &engine.scene().CreateObject("Splatter");
  splatter->AddComponent<BloodOverlayFade>()->fadeTexture = "gore/splatter.png";
  Frames(1);  // the first frame: the fade starts here
  struct Checkpoint {
    int frames;  // since the first frame
    float alpha;
  };
  int at = 0;
  for (Checkpoint c : {Checkpoint{0, 1}, {15, 0.75f}, {30, 0.5f}, {45, 0.25f}, {60, 0}, {78, 0}}) {
    SCOPED_TRACE(testing::Message() << c.frames * kFrame << " s");
    // Checkpoints count from the first frame, so only the difference is run: from 60 to 78 that is
    // 18 frames.
    Frames(c.frames - at);
    at = c.frames;
    const std::vector<vm::OverlayItem> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].depth, -1);
    EXPECT_TRUE(vmtest::RectNear(drawn[0].screenRect, vm::Overlay::FullScreen()));
    ASSERT_NE(drawn[0].texture, nullptr);
    EXPECT_EQ(drawn[0].texture->name, "gore/splatter.png");
    EXPECT_NEAR(drawn[0].tint.a, c.alpha, 1e-4f);
    EXPECT_EQ(drawn[0].tint.r, 1);
  }
  EXPECT_TRUE(splatter) << "3.9 s: still there, faded";
  Frames(3);
  EXPECT_FALSE(splatter) << "4.05 s: gone";
  EXPECT_TRUE(Drawn().empty());
}

// The object outlives its fade by one second: with no fade it is still there after 20 frames and
// gone after 22.
TEST_F(BloodOverlays, AZeroDurationShowsTheEndColourFromTheFirstFrameAndGoesASecondLater) {
  vm::Ref<vm::SceneObject> splatter = &engine.scene().CreateObject("Splatter");
  auto* ctrl = splatter->AddComponent<BloodOverlayFade>();
  ctrl->startColor = {0.6f, 0, 0, 1};
  ctrl->endColor = {0.6f, 0, 0, 0.3f};
  ctrl->duration = 0;
  Frames(1);
  const std::vector<vm::OverlayItem> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].tint, ctrl->endColor) << "no NaN from dividing by the duration";
  EXPECT_EQ(drawn[0].texture, nullptr) << "no texture named: a plain rectangle of the tint";
  Frames(19);
  EXPECT_TRUE(splatter);
  Frames(2);
  EXPECT_FALSE(splatter);
}

TEST_F(BloodOverlays, TheLastingSplatterDrawsUntintedOverTheFadeAndATextureThatDoesNotLoadDrawsNothing) {
  engine.scene().CreateObject("Fade").AddComponent<BloodOverlayFade>()->fadeTexture = "gore/splatter.png";
  engine.scene().CreateObject("End").AddComponent<BloodOverlay>()->texture = "gore/splatter.png";
  engine.scene().CreateObject("Broken").AddComponent<BloodOverlay>()->texture = "gore/missing.png";
  // In place before the first frame, so it catches the warning about the missing texture.
  vm::LogCapture log;
  Frames(30);
  const std::vector<vm::OverlayItem> drawn = Drawn();
  // Three objects but two items: the one whose texture fails to load adds nothing. By now the fade
  // is partly transparent, while the lasting splatter keeps plain white.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].depth, -1);
  EXPECT_EQ(drawn[1].depth, 1);
  EXPECT_EQ(drawn[1].tint, vm::Color::white);
  EXPECT_EQ(drawn[1].texture, drawn[0].texture) << "one texture, loaded once";
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1) << "reported once, not every frame";
  EXPECT_TRUE(log.Contains("\"Broken\"") && log.Contains("gore/missing.png"));
}

}  // namespace
}  // namespace vaultmire
