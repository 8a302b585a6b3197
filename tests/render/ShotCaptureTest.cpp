// Captures of the player's guns in the test arena, looking up at an empty sky: a shot's muzzle
// flash lights the muzzle and leaves the screen's centre (the crosshair and whatever it is on) as
// it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/fx/ParticleSystem.h"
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

}  // namespace
