// Captures of the level interface in the test arena: the frame-time overlay finds a place that
// covers none of the HUD's controls and read-outs; a hit and a kill mark the crosshair; a reload
// greys the ammunition count and fills its ring; the pause panel's slider shows its knob and value.

#include <gtest/gtest.h>

#include "engine/render-model/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelController.h"
#include "game/player/HitMarker.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ReloadIndicator.h"
#include "game/pools/LevelPool.h"
#include "tests/render/ArenaView.h"

namespace {

using vaultmire::GunType;
using vaultmire::test::kHeight;

using HudCapture = vaultmire::test::ArenaView;

// Takes one picture without and one with the overlay and no step in between, so whatever differs
// is the overlay. Both are kept as copies, which lets them be compared after the second capture.
TEST_F(HudCapture, TheFrameTimeOverlayCoversNoControl) {
  const vm::render::CapturedImage plain = Capture();
  capture_->renderer().SetFrameStatsShown(true);
  const vm::render::CapturedImage stats = Capture();
  vm::render_test::KeepForViewing(stats, "hud_frame_stats");
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < plain.width; ++x) changed += vaultmire::test::Differs(plain.At(x, y), stats.At(x, y), 2);
  // Without this check an overlay that is not drawn at all would pass every control below with 0
  // covered pixels.
  EXPECT_GT(changed, 2000) << "the overlay is drawn somewhere";
  // The names are those of objects in the arena scene; one that is renamed there stops the test at
  // the null check.
  for (const char* control : {"PauseButton", "bar", "killamount", "Weapon", "ammotxt", "MovementStick", "FireRight",
                              "Grenade", "ReloadButton", "AKZoom", "NextWep"}) {
    SCOPED_TRACE(control);
    vm::SceneObject* o = engine_.scene().Find(control);
    ASSERT_NE(o, nullptr);
    const vm::Rect r = vm::RectTransform::ScreenAreaOf(*o);
    int covered = 0;
    // The rectangle counts upwards from the bottom, so each row is turned over when it is read: up
    // = 0 is image row kHeight - 1.
    for (int up = static_cast<int>(r.y); up < static_cast<int>(r.y + r.height); ++up)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        covered += vaultmire::test::Differs(plain.At(x, kHeight - 1 - up), stats.At(x, kHeight - 1 - up), 2);
    EXPECT_EQ(covered, 0);
  }
}

// Red-dominant pixels within `radius` of the screen's centre.
int RedNearCentre(const vm::render::CapturedImage& image, int radius) {
  // The square is 2 * radius pixels on a side, so a radius of 40 looks at 80 by 80. Green and blue
  // have to be low as well, which keeps the white strokes of a plain hit out of the count.
  int red = 0;
  for (int y = image.height / 2 - radius; y < image.height / 2 + radius; ++y)
    for (int x = image.width / 2 - radius; x < image.width / 2 + radius; ++x) {
      const auto p = image.At(x, y);
      red += p[0] > 180 && p[1] < 110 && p[2] < 110;
    }
  return red;
}

// Follows one enemy from the first hit to its death with the button held down throughout, and
// compares both markers with a picture taken before the first shot.
TEST_F(HudCapture, AHitMarksTheCrosshairAndAKillMarksItRed) {
  vm::Camera* camera = vm::Camera::main();
  auto* pool = vaultmire::LevelPool::Instance();
  ASSERT_TRUE(camera && pool);
  vm::Vector3 ahead = camera->transform().position() + camera->transform().forward() * 3.0f;
  // The enemy is set down just above the floor, whatever the height and tilt of the camera.
  ahead.y = 0.05f;
  ASSERT_NE(pool->GiveZombie(ahead, vm::Quaternion(vm::Vector3(0, 3.14159f, 0)), 0), nullptr);
  auto* marker = engine_.scene().Find("HitMarker")->GetComponent<vaultmire::HitMarker>();
  auto* level = engine_.scene().Find("Game Manager")->GetComponent<vaultmire::LevelController>();
  ASSERT_TRUE(marker && level);
  look_->PlayerRotation(0, -8);  // onto the torso, which takes more than one pistol shot
  // Half a second for the turned view to settle before the comparison picture is taken.
  Steps(30);
  EXPECT_EQ(marker->hitShown(), 0);
  const vm::render::CapturedImage before = Capture();

  guns_->SetButton(true);
  // One step at a time, so the loop ends on the very step of the first hit and the marker is still
  // showing in the capture. The limit of 60 keeps a miss from looping for ever.
  for (int i = 0; i < 60 && guns_->shotsHit == 0; ++i) Steps(1);
  ASSERT_GT(guns_->shotsHit, 0) << "the pistol never hit the enemy ahead";
  EXPECT_GT(marker->hitShown(), 0);
  EXPECT_EQ(marker->killShown(), 0) << "a hit that does not kill";
  const vm::render::CapturedImage hit = Capture();
  vm::render_test::KeepForViewing(hit, "hud_hit_marker");
  int marked = 0;
  for (int y = kHeight / 2 - 28; y < kHeight / 2 + 28; ++y)
    for (int x = hit.width / 2 - 28; x < hit.width / 2 + 28; ++x) {
      const auto p = hit.At(x, y), q = before.At(x, y);
      // Counts only pixels that are white now and were not before, so the crosshair and other
      // bright parts of the scene do not add to it.
      marked += p[0] > 200 && p[1] > 200 && p[2] > 200 && !(q[0] > 200 && q[1] > 200 && q[2] > 200);
    }
  EXPECT_GT(marked, 20) << "white strokes round the crosshair";
  // The button is still down from the first shot. Up to 600 steps, ten seconds of game time, are
  // allowed for the kill, and stopping on its step catches the red marker while it shows.
  for (int i = 0; i < 600 && level->kills == 0; ++i) Steps(1);
  guns_->SetButton(false);
  ASSERT_GT(level->kills, 0) << "the pistol never killed the enemy ahead";
  EXPECT_GT(marker->killShown(), 0);
  const vm::render::CapturedImage kill = Capture();
  vm::render_test::KeepForViewing(kill, "hud_kill_marker");
  // Red may already be near the centre, on the enemy for instance, so the count has to rise by
  // more than 40 over the earlier picture.
  EXPECT_GT(RedNearCentre(kill, 40), RedNearCentre(before, 40) + 40) << "the red kill marker";
  // A second without shots, after which both markers must have run out.
  Steps(60);
  EXPECT_EQ(marker->hitShown(), 0);
  EXPECT_EQ(marker->killShown(), 0);
}

TEST_F(HudCapture, AReloadGreysTheCountAndFillsItsRing) {
  auto* count = engine_.scene().Find("ammotxt")->GetComponent<vm::RichTextLabel>();
  auto* ring = engine_.scene().Find("ReloadRing")->GetComponent<vm::Image>();
  ASSERT_TRUE(count && ring);
  const vm::Color normal = count->color;
  EXPECT_FALSE(ring->isActiveAndEnabled());
  // The clip is put at 3 directly instead of firing it down, so the reload begins from a known,
  // partly used state.
  guns_->StateOf(GunType::pistol).clip = 3;
  guns_->StartReload();
  Steps(60);  // a second into the pistol's 2.2 s
  ASSERT_TRUE(guns_->reloading);
  EXPECT_NE(count->color.r, normal.r) << "greyed";
  EXPECT_TRUE(ring->isActiveAndEnabled());
  // One second of 2.2 is a fill of about 0.45; the limits leave room on both sides for how the
  // steps fall.
  EXPECT_GT(ring->fillAmount, 0.3f);
  EXPECT_LT(ring->fillAmount, 0.7f);
  vm::render_test::KeepForViewing(Capture(), "hud_reload");
  // Makes 180 steps in all, three seconds, which is safely past the end of the reload.
  Steps(120);
  EXPECT_FALSE(guns_->reloading);
  // The count must have its old colour again, not merely another one than the grey.
  EXPECT_EQ(count->color.r, normal.r);
  EXPECT_FALSE(ring->isActiveAndEnabled());
}

// The game is paused here, so the test also shows that the interface keeps following its values
// while play stands still.
TEST_F(HudCapture, ThePausePanelsSliderShowsItsKnobAndValue) {
  vaultmire::GameManager::Instance()->PauseGame();
  vm::SceneObject* slider = engine_.scene().Find("Canvas/PausePanel/Sensitivity/Slider");
  ASSERT_NE(slider, nullptr);
  for (float value : {2.0f, 8.5f}) {
    slider->GetComponent<vm::Slider>()->SetValue(value);
    // The knob and the text are read after one step, which gives them the chance to take over the
    // new value.
    Steps(1);
    const vm::Rect track = vm::RectTransform::ScreenAreaOf(*slider);
    const vm::Rect knob = vm::RectTransform::ScreenAreaOf(*engine_.scene().Find("Canvas/PausePanel/Sensitivity/Slider/Knob"));
    // A value of 2 lies at 1 / 9, about 0.11 of the track, and 8.5 at 7.5 / 9, about 0.83. The
    // knob's centre may be one pixel off.
    const float along = (value - 1) / 9;  // the scene's range, 1 to 10
    EXPECT_NEAR(knob.center().x, track.x + track.width * along, 1.0f);
    EXPECT_EQ(engine_.scene().Find("Canvas/PausePanel/Sensitivity/Value")->GetComponent<vm::TextLabel>()->text,
              value == 2.0f ? "2.0" : "8.5");
  }
  EXPECT_TRUE(engine_.scene().Find("Canvas/PausePanel/Quit")->activeInHierarchy()) << "Quit on a desktop";
  vm::render_test::KeepForViewing(Capture(), "hud_pause");
}

// A hit from ahead and to the left washes the top and left edges red, strongest at the screen's
// edge and fading to nothing inward, without a hard inner border.
TEST_F(HudCapture, AHitWashesTheEdgesItCameFromFadingInward) {
  const vm::render::CapturedImage before = Capture();
  vm::SceneObject* player = engine_.scene().Find("Player");
  // The point is given in the player's own space, one to the left and two ahead, and turned into
  // world space, so the test does not depend on which way the player faces.
  player->GetComponent<vaultmire::PlayerHealth>()->InjectDamage(player->transform().TransformPoint({-1, 0, 2}), 5);
  Steps(1);
  const vm::render::CapturedImage hit = Capture();
  vm::render_test::KeepForViewing(hit, "hud_hit_edges");
  // Red less blue, so that a grey or white pixel gives about 0 whatever its brightness. Below, the
  // value from before the hit is always subtracted, which leaves only what the wash added.
  const auto redness = [&](const vm::render::CapturedImage& image, int x, int y) { return image.At(x, y)[0] - image.At(x, y)[2]; };
  const int y = kHeight / 2;  // down the left edge's middle
  const int atEdge = redness(hit, 2, y) - redness(before, 2, y);
  const int halfway = redness(hit, 100, y) - redness(before, 100, y);
  // Three samples on one row, at 2, 100 and 196 pixels from the left, have to fall in turn; the
  // last may hold almost nothing.
  const int inside = redness(hit, 196, y) - redness(before, 196, y);
  EXPECT_GT(atEdge, 80);
  EXPECT_GT(atEdge, halfway + 20);
  EXPECT_GT(halfway, inside);
  EXPECT_LT(inside, 12) << "no hard border where the panel ends";
  EXPECT_GT(redness(hit, 640, 2) - redness(before, 640, 2), 80) << "the top edge too";
  // One more second, after which the edge must be back within 4 of its colour before the hit.
  Steps(60);
  EXPECT_LT(std::abs(redness(Capture(), 2, y) - redness(before, 2, y)), 4) << "gone after its time";
}

}  // namespace
