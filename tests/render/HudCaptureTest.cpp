// Captures of the level interface in the test arena: the frame-time overlay finds a place that
// covers none of the HUD's controls and read-outs.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/render/ArenaView.h"

namespace {

using vaultmire::test::kHeight;

using HudCapture = vaultmire::test::ArenaView;

TEST_F(HudCapture, TheFrameTimeOverlayCoversNoControl) {
  const vm::render::CapturedImage plain = Capture();
  capture_->renderer().SetFrameStatsShown(true);
  const vm::render::CapturedImage stats = Capture();
  vm::render_test::KeepForViewing(stats, "hud_frame_stats");
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < plain.width; ++x) changed += vaultmire::test::Differs(plain.At(x, y), stats.At(x, y), 2);
  EXPECT_GT(changed, 2000) << "the overlay is drawn somewhere";
  for (const char* control : {"PauseButton", "bar", "killamount", "Weapon", "ammotxt", "MovementStick", "FireRight",
                              "Grenade", "ReloadButton", "AKZoom", "NextWep"}) {
    SCOPED_TRACE(control);
    vm::SceneObject* o = engine_.scene().Find(control);
    ASSERT_NE(o, nullptr);
    const vm::Rect r = vm::RectTransform::ScreenAreaOf(*o);
    int covered = 0;
    for (int up = static_cast<int>(r.y); up < static_cast<int>(r.y + r.height); ++up)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        covered += vaultmire::test::Differs(plain.At(x, kHeight - 1 - up), stats.At(x, kHeight - 1 - up), 2);
    EXPECT_EQ(covered, 0);
  }
}

}  // namespace
