// Captures of the player's guns in the test arena, looking up at an empty sky: a shot's muzzle
// flash lights the muzzle and leaves the screen's centre (the crosshair and whatever it is on) as
// it was; aimed, each gun's sight lies where its shot goes; scoped, the sniper rifle's view is the
// scope's, dark to the screen's edges.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/render-model/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerGuns.h"
#include "tests/render/ArenaView.h"

namespace {

using vaultmire::GunType;
using vaultmire::PlayerGuns;

using ShotCapture = vaultmire::test::ArenaView;
using vaultmire::test::kCentre;
using vaultmire::test::kHeight;
using vaultmire::test::kWidth;

class FlashPerGun : public ShotCapture, public ::testing::WithParamInterface<GunType> {};

TEST_P(FlashPerGun, LightsTheMuzzleAndLeavesTheCentreToTheCrosshair) {
  const GunType g = GetParam();
  TakeOut(g);
  if (HasFatalFailure()) return;
  const vm::render::CapturedImage before = Capture();
  FireUntilLit(g);
  if (HasFatalFailure()) return;
  const vm::render::CapturedImage during = Capture();

  vm::render_test::KeepForViewing(before, "flash_before_" + std::to_string(static_cast<int>(g)));
  vm::render_test::KeepForViewing(during, "flash_during_" + std::to_string(static_cast<int>(g)));
  // The crosshair's rectangle, in image rows from the top; none while the gun hides it.
  vm::SceneObject* cross = engine_.scene().Find("Cross");
  const vm::Rect r = cross && cross->activeInHierarchy() ? vm::RectTransform::ScreenAreaOf(*cross) : vm::Rect{-9, -9, 0, 0};
  const auto inCross = [&](int x, int y) {
    const float up = static_cast<float>(kHeight - 1 - y);
    return static_cast<float>(x) >= r.x - 1 && static_cast<float>(x) <= r.x + r.width + 1 && up >= r.y - 1 &&
           up <= r.y + r.height + 1;
  };
  int changedOutsideCross = 0;
  for (int y = (kHeight - kCentre) / 2; y < (kHeight + kCentre) / 2; ++y)
    for (int x = (kWidth - kCentre) / 2; x < (kWidth + kCentre) / 2; ++x)
      if (!inCross(x, y) && vaultmire::test::Differs(before.At(x, y), during.At(x, y), 4)) ++changedOutsideCross;
  EXPECT_EQ(changedOutsideCross, 0) << "the flash reached the centre";

  // Somewhere else the flash lit the screen: pixels brighter than anything there before.
  int lit = 0;
  for (int y = 0; y < kHeight; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      const auto a = before.At(x, y), b = during.At(x, y);
      if (b[0] > a[0] + 60 && b[0] > 150 && b[1] > a[1] + 30) ++lit;
    }
  EXPECT_GT(lit, 10) << "no flash to be seen";
  // Lit by about 40-60 pixels across, never a square the size of the view.
  EXPECT_LT(lit, 1500);
}

INSTANTIATE_TEST_SUITE_P(EveryGun, FlashPerGun,
                         ::testing::Values(GunType::pistol, GunType::assaultRifle, GunType::shotgun, GunType::sniperRifle),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

TEST_F(ShotCapture, TheFlashIsGoneAFifthOfASecondLater) {
  TakeOut(GunType::assaultRifle);
  FireUntilLit(GunType::assaultRifle);
  Steps(12);
  EXPECT_EQ(guns_->StateOf(GunType::assaultRifle).muzzle->particleCount(), 0);
}

// The sight's centre: where the pixels change when the gun's sight dot is taken away.
struct Centroid {
  double x = 0, y = 0;
  int pixels = 0;
};
Centroid ChangedCentroid(const vm::render::CapturedImage& a, const vm::render::CapturedImage& b) {
  Centroid c;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (vaultmire::test::Differs(a.At(x, y), b.At(x, y), 12)) {
        c.x += x;
        c.y += y;
        ++c.pixels;
      }
  if (c.pixels) {
    c.x /= c.pixels;
    c.y /= c.pixels;
  }
  return c;
}

class SightPerGun : public ShotCapture, public ::testing::WithParamInterface<GunType> {};

TEST_P(SightPerGun, AimedTheSightsCentreIsWhereTheShotGoes) {
  const GunType g = GetParam();
  TakeOut(g);
  if (HasFatalFailure()) return;
  guns_->ZoomGun();
  ASSERT_TRUE(guns_->zoomOn);
  Steps(30);
  const vm::render::CapturedImage aimed = Capture();
  vm::render_test::KeepForViewing(aimed, "sight_" + std::to_string(static_cast<int>(g)));
  const char* dotPath = g == GunType::pistol ? "Pistol/SightDot" : g == GunType::shotgun ? "Shotgun/SightDot" : "Rifle/SightDot";
  vm::Transform* found = guns_->StateOf(g).model->transform().Find(dotPath);
  ASSERT_NE(found, nullptr) << "the gun has no sight";
  vm::SceneObject* dot = &found->object();
  dot->SetActive(false);
  const vm::render::CapturedImage bare = Capture();
  dot->SetActive(true);
  const Centroid sight = ChangedCentroid(aimed, bare);
  ASSERT_GT(sight.pixels, 12) << "the sight is not to be seen";

  // Where the shot's ray goes, on the screen (rows from the top).
  const vm::Transform& eye = vm::Camera::main()->transform();
  const vm::Vector3 far = vm::Camera::main()->WorldToScreenPoint(eye.position() + eye.forward() * 50.0f);
  const double shotX = far.x, shotY = kHeight - far.y;
  EXPECT_NEAR(sight.x, shotX, 4.0);
  EXPECT_NEAR(sight.y, shotY, 4.0);
  EXPECT_FALSE(engine_.scene().Find("Cross") && engine_.scene().Find("Cross")->activeInHierarchy()) << "no crosshair while aiming";

  // Fired while aimed, the flash keeps off the sight and what it is on (the kick moves the gun;
  // only the flash's own light is counted).
  FireUntilLit(g);
  if (HasFatalFailure()) return;
  const vm::render::CapturedImage fired = Capture();
  vm::render_test::KeepForViewing(fired, "sight_fired_" + std::to_string(static_cast<int>(g)));
  guns_->StateOf(g).muzzle->Clear();  // the same frame without its flash
  const vm::render::CapturedImage unlit = Capture();
  int near = 0;
  for (int y = static_cast<int>(shotY) - 20; y <= static_cast<int>(shotY) + 20; ++y)
    for (int x = static_cast<int>(shotX) - 20; x <= static_cast<int>(shotX) + 20; ++x)
      if ((x - shotX) * (x - shotX) + (y - shotY) * (y - shotY) <= 400) {
        near += vaultmire::test::Differs(unlit.At(x, y), fired.At(x, y), 6);
      }
  EXPECT_LT(near, 10) << "the aimed flash covers the target";
}

INSTANTIATE_TEST_SUITE_P(EveryAimingGun, SightPerGun, ::testing::Values(GunType::pistol, GunType::assaultRifle, GunType::shotgun),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

TEST_F(ShotCapture, ScopedTheViewIsTheScopesDarkToTheScreensEdges) {
  TakeOut(GunType::sniperRifle);
  if (HasFatalFailure()) return;
  const vm::render::CapturedImage open = Capture();
  vm::Slider* slider = engine_.scene().Find("Zoom_Slider")->GetComponent<vm::Slider>();
  slider->SetValue(2);
  slider->SetValue(2.5f);
  Steps(2);
  const vm::render::CapturedImage scoped = Capture();
  vm::render_test::KeepForViewing(scoped, "scope");
  const auto dark = [&](int x, int y) {
    const auto p = scoped.At(x, y);
    return p[0] < 40 && p[1] < 40 && p[2] < 40;
  };
  const int w = kWidth - 1, h = kHeight - 1;
  for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, 0}, {w / 2, h},
                                                                     {0, h / 2}, {w, h / 2}, {60, 200}, {w - 20, 290}})
    EXPECT_TRUE(dark(x, y)) << x << "," << y << " is not the scope's";
  // Inside the lens the sky shows, and fine dark hairs cross at the centre.
  const auto sky = open.At(w / 2 + 100, h / 2 + 100);
  EXPECT_FALSE(vaultmire::test::Differs(scoped.At(w / 2 + 100, h / 2 + 100), sky, 10));
  int hair = 0;
  for (int x = w / 2 - 60; x < w / 2 + 60; ++x) hair += dark(x, h / 2) || dark(x, h / 2 + 1);
  EXPECT_GT(hair, 80) << "the horizontal hair";
}

}  // namespace
