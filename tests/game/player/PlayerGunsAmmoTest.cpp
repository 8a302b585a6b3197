// Reloads, pickups, the grenade throw, switching, the aim toggle, the scope and the stats panel,
// all on the shipped player and HUD.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/ButtonsHandler.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire::test {
namespace {

// Each case sets the clip and reserve by hand, then brackets the end of the reload. The refill
// moves only what the clip lacks: the pistol takes 20 - 3 = 17 of its 999 and leaves 982, while
// the shotgun lacks more than its 5 spare rounds and ends at 7/0.
TEST(Reload, TakesItsTimeAndRefillsFromTheReserve) {
  struct Case {
    GunType gun;
    int clip, reserve;
    // Counted from the StartReload call. The reload must still be running 0.1 s before this and be
    // over 0.02 s after it.
    float seconds;
    int clipAfter, reserveAfter;
    // The pistol's label gives the clip alone; the other two add the reserve after a slash.
    const char* label;
  };
  const Case cases[] = {
      {GunType::pistol, 3, 999, 2.2f, 20, 982, "20"},
      {GunType::shotgun, 2, 5, 2.9f, 7, 0, "7/0"},
      {GunType::assaultRifle, 10, 100, 2.2f, 50, 60, "50/60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gun));
    WeaponsRange r;
    PlayerGuns::GunState& a = r.ps.StateOf(c.gun);
    a.clip = c.clip;
    a.reserve = c.reserve;
    r.Start({c.gun});
    r.ps.StartReload();
    r.level.Seconds(c.seconds - 0.1f);
    // The rounds move at the end of the reload, so shortly before it the clip is still at its old
    // count.
    EXPECT_EQ(a.clip, c.clip);
    EXPECT_TRUE(r.ps.reloading);
    r.level.Seconds(0.12f);
    EXPECT_FALSE(r.ps.reloading);
    EXPECT_EQ(a.clip, c.clipAfter);
    EXPECT_EQ(a.reserve, c.reserveAfter);
    EXPECT_EQ(r.level.Label("Canvas/ammotxt"), c.label);
    // Summed because the shotgun has a sound name of its own; whichever of the two is used, one
    // reload plays it once.
    EXPECT_EQ(r.Played("reload") + r.Played("reload_shotgun"), 1);
  }
}

// The gun animator's events, 0.3 s and 1.3 s into the reload (which starts 0.1 s after the request),
// and as it ends; a grenade throw lowers and raises the gun too, and plays none of them.
TEST_F(OnTheRange, AReloadsAnimationPlaysTheMagazineOutInAndTheCockAtItsMoments) {
  PlayerGuns::GunState& rifle = ps.StateOf(GunType::assaultRifle);
  rifle.clip = 10;
  rifle.reserve = 100;
  Start({GunType::assaultRifle});
  ps.StartReload();
  const struct {
    float at;
    int out, in, cock;
  } moments[] = {{0.35f, 0, 0, 0}, {0.45f, 1, 0, 0}, {1.35f, 1, 0, 0}, {1.45f, 1, 1, 0}, {2.1f, 1, 1, 0}, {2.3f, 1, 1, 1}};
  float now = 0;
  for (const auto& m : moments) {
    SCOPED_TRACE(m.at);
    // The moments are measured from the request, so only the gap since the previous one is
    // stepped. The counts are running totals: magazine_out is due at 0.1 + 0.3 = 0.4 s, hence 0 at
    // 0.35 and 1 at 0.45.
    level.Seconds(m.at - now);
    now = m.at;
    EXPECT_EQ(Played("magazine_out"), m.out);
    EXPECT_EQ(Played("magazine_in"), m.in);
    EXPECT_EQ(Played("cock"), m.cock);
  }
  EXPECT_FALSE(ps.reloading);
  ps.grenadeAmmo = 1;
  ps.OnTouchBegan();
  ps.OnTouchEnded();
  level.Seconds(3);
  // Still the three sounds of the reload above, so the throw has added none.
  EXPECT_EQ(Played("magazine_out") + Played("magazine_in") + Played("cock"), 3);
}

// Each half leaves one reason to refuse. First the clip is short at 20 but nothing is in reserve;
// then 40 rounds are spare but the clip is full at 50. The 0.3 s wait runs past the 0.1 s before a
// reload starts, so one that was wrongly accepted would show.
TEST_F(OnTheRange, AReloadIsRefusedWithAFullClipAndEndsAtOnceWithNoReserve) {
  PlayerGuns::GunState& rifle = ps.StateOf(GunType::assaultRifle);
  rifle.reserve = 0;
  rifle.clip = 20;
  Start({GunType::assaultRifle});
  ps.StartReload();
  level.Seconds(0.3f);
  EXPECT_FALSE(ps.reloading);
  EXPECT_EQ(Played("reload"), 0);
  rifle.reserve = 40;
  rifle.clip = 50;
  ps.StartReload();
  level.Seconds(0.3f);
  EXPECT_FALSE(ps.reloading);
}

// One box feeds guns that are not carried as well: the shotgun goes from 8 to 20 and the rifle
// from 50 to 100, while the pistol stays at 999. The test never calls StartReload, so the pickup
// itself must start the sniper's reload.
TEST_F(OnTheRange, AnAmmoBoxReloadsAnEmptySniper) {
  PlayerGuns::GunState& sniper = ps.StateOf(GunType::sniperRifle);
  sniper.reserve = 0;
  sniper.clipSize = 12;
  Start({GunType::sniperRifle});
  sniper.clip = 0;
  ps.AmmoReceived(PickupKind::ammo, GunType::none, 0);
  // Read before any time passes, while the 12 new rounds are still in reserve. When the reload
  // ends they have all moved into the clip, which gives the label 12/0.
  EXPECT_EQ(sniper.reserve, 12);
  EXPECT_EQ(ps.StateOf(GunType::shotgun).reserve, 8 + 12);
  EXPECT_EQ(ps.StateOf(GunType::assaultRifle).reserve, 50 + 50);
  EXPECT_EQ(ps.StateOf(GunType::pistol).reserve, 999);
  EXPECT_TRUE(level.Active("Canvas/AmmoReceived"));
  EXPECT_EQ(level.Label("Canvas/AmmoReceived"), "+Ammo");
  level.Seconds(2.3f);
  EXPECT_EQ(level.Label("Canvas/ammotxt"), "12/0");
  EXPECT_FALSE(level.Active("Canvas/AmmoReceived")) << "the notice hides itself";
  EXPECT_EQ(Played("get_ammo"), 1);
}

// The new gun always goes to the back of the list, but the hand need not reach it. With three guns
// and the first one held, the switch stops at index 2, the shotgun, although the sniper sits at 3;
// starting from index 1 it does reach 3.
TEST(Pickups, AWeaponJoinsTheListAndTheSwitchStopsWhereTheRuleSays) {
  struct Case {
    std::vector<GunType> carried;
    int held;
    GunType picked;
    int extraRounds;  // the pickup's own rounds for it
    int endIndex;
  };
  const Case cases[] = {
      {{GunType::pistol}, 0, GunType::shotgun, 16, 1},
      {{GunType::pistol, GunType::assaultRifle, GunType::shotgun}, 0, GunType::sniperRifle, 24, 2},  // short of the new gun
      {{GunType::pistol, GunType::assaultRifle, GunType::shotgun}, 1, GunType::sniperRifle, 24, 3},
      {{GunType::pistol, GunType::shotgun}, 1, GunType::assaultRifle, 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endIndex);
    WeaponsRange r;
    r.Start(c.carried);
    // The list starts at index 0 and each switch moves one entry on, so this many switches bring
    // the wanted gun to hand.
    for (int i = 0; i < c.held; ++i) r.ps.SwitchGuns();
    r.ps.AmmoReceived(PickupKind::gun, c.picked, 4);
    EXPECT_EQ(r.ps.carriedGuns.size(), c.carried.size() + 1);
    EXPECT_EQ(r.ps.carriedGuns.back(), c.picked);
    EXPECT_EQ(r.ps.carriedGunIndex, c.endIndex);
    // The index and the gun in hand are separate fields and must agree after the switch, even when
    // it stops short.
    EXPECT_EQ(r.ps._gun, r.ps.carriedGuns[static_cast<std::size_t>(c.endIndex)]);
    EXPECT_EQ(r.ps.StateOf(c.picked).reserve, 4 + c.extraRounds);
    EXPECT_TRUE(r.ps.switchGunButton->interactable);
  }
}

// Three switches take the index through 1 and 2 and back to 0, passing an empty slot on the way.
// The sniper uses the left fire button and the pistol the right one.
TEST_F(OnTheRange, SwitchingWrapsToTheFirstEntryAndShowsOnlyTheGunInHand) {
  Start({GunType::pistol, GunType::none, GunType::sniperRifle});
  vm::SceneObject& pistol = *ps.StateOf(GunType::pistol).model;
  vm::SceneObject& sniper = *ps.StateOf(GunType::sniperRifle).model;
  EXPECT_TRUE(pistol.activeSelf());
  ps.SwitchGuns();
  EXPECT_FALSE(pistol.activeSelf());  // a dead slot shows nothing and cannot fire
  ps.SetButton(true);
  level.Seconds(0.3f);
  EXPECT_EQ(ps.shotsFired, 0);
  // Fire is let go before the next switch, so the sniper does not come up with the control held.
  ps.SetButton(false);
  ps.SwitchGuns();
  EXPECT_TRUE(sniper.activeSelf());
  EXPECT_TRUE(level.Active("Canvas/FireLeft"));
  EXPECT_FALSE(level.Active("Canvas/FireRight"));
  ps.SwitchGuns();
  EXPECT_EQ(ps.carriedGunIndex, 0);
  EXPECT_EQ(ps._gun, GunType::pistol);
  EXPECT_TRUE(pistol.activeSelf());
  EXPECT_FALSE(sniper.activeSelf());
  EXPECT_TRUE(level.Active("Canvas/FireRight"));
  EXPECT_TRUE(ps.switchGunButton->interactable);
}

// With a single entry there is nothing to switch to; the lists of two or more guns above leave the
// button usable.
TEST_F(OnTheRange, OneGunLeavesTheSwitchButtonUnusable) {
  Start({GunType::assaultRifle});
  EXPECT_FALSE(ps.switchGunButton->interactable);
}

TEST_F(OnTheRange, AimingNarrowsTheViewAndSlowsTheWalkButNotDuringAReload) {
  Start({GunType::pistol});
  ButtonsHandler& buttons = *ButtonsHandler::Instance();
  buttons.Aim();
  EXPECT_FLOAT_EQ(Fov(), 40);
  EXPECT_FALSE(level.Active("Canvas/Cross"));
  EXPECT_FLOAT_EQ(ps.speed, 1.5f);
  buttons.Aim();
  EXPECT_FLOAT_EQ(Fov(), 60);
  EXPECT_TRUE(level.Active("Canvas/Cross"));
  EXPECT_FLOAT_EQ(ps.speed, 3);

  // Five of 20 rounds leave room in the clip; a full one would have the reload refused and aim
  // mode kept.
  ps.StateOf(GunType::pistol).clip = 5;
  buttons.Aim();
  ps.StartReload();
  // Just past the 0.1 s between the request and the start of the reload.
  level.Seconds(0.15f);
  EXPECT_FLOAT_EQ(Fov(), 60) << "the reload leaves aim mode";
  buttons.Aim();
  EXPECT_FLOAT_EQ(Fov(), 60) << "the aim control does nothing while reloading";
  level.Seconds(2.2f);
  // The press made during the reload is not saved up: aim stays off afterwards until a new press.
  EXPECT_FALSE(ps.zoomOn);
  buttons.Aim();
  EXPECT_FLOAT_EQ(Fov(), 40);
}

TEST_F(OnTheRange, TheScopeSliderMagnifiesAndSlowsTheLook) {
  Start({GunType::sniperRifle});
  vm::Slider& scope = *zoom._slider;
  const float rot = zoom.rotSpeed;
  vm::Transform& rifle = ps.StateOf(GunType::sniperRifle).model->transform();
  // The local position is what must come back when the scope closes; the world position below
  // measures the drop while it is open.
  const vm::Vector3 hip = rifle.localPosition();
  const vm::Vector3 before = rifle.position();
  scope.SetValue(2);
  EXPECT_TRUE(zoom.isZooming);
  EXPECT_NEAR(vm::Distance(rifle.position(), before - rifle.up()), 0, 1e-4f) << "one unit down its own up axis";
  EXPECT_FLOAT_EQ(zoom.sensitivity, rot - 0.5f);
  EXPECT_TRUE(level.Active("Canvas/ScopeView"));
  scope.SetValue(2.5f);
  // The view is the unscoped 60 degrees divided by the magnification: 60 / 2.5 = 24. The look
  // speed is divided likewise here, whereas at 2 it is 0.5 less than the full speed.
  EXPECT_FLOAT_EQ(Fov(), 24);
  EXPECT_FLOAT_EQ(zoom.sensitivity, rot / 2.5f);
  scope.SetValue(1);
  EXPECT_FALSE(zoom.isZooming);
  EXPECT_FLOAT_EQ(Fov(), 60);
  EXPECT_FLOAT_EQ(zoom.sensitivity, rot);
  EXPECT_NEAR(vm::Distance(rifle.localPosition(), hip), 0, 1e-4f);
  EXPECT_FALSE(level.Active("Canvas/ScopeView"));

  // Putting the rifle away scoped takes the scope off.
  scope.SetValue(3);
  ps.carriedGuns.push_back(GunType::pistol);
  ps.SwitchGuns();
  EXPECT_FALSE(zoom.isZooming);
  // The slider itself returns to 1, so the next use of the rifle does not begin magnified.
  EXPECT_FLOAT_EQ(scope.value, 1);
  EXPECT_FALSE(level.Active("Canvas/Zoom_Slider"));
}

TEST_F(OnTheRange, AGrenadePressIsRefusedForOneAndAHalfSecondsAndTheHoldSetsTheStrength) {
  ps.grenadeAmmo = 3;
  Start({GunType::pistol});
  EXPECT_EQ(level.Label("Canvas/Grenade/grens"), "3");
  ps.OnTouchBegan();
  EXPECT_TRUE(ps.grenPressed);
  EXPECT_TRUE(level.Active("Canvas/grenTime"));
  level.Seconds(0.1f);
  ps.OnTouchEnded();
  // A hold of only 0.1 s still counts as 0.25, and the 3 s hold further down counts as 2.
  EXPECT_FLOAT_EQ(ps.gLoadTime, 0.25f);
  EXPECT_EQ(ps.grenadeAmmo, 2);
  EXPECT_FALSE(level.Active("Canvas/grenTime"));

  level.Seconds(0.9f);  // 1 s after the first press
  ps.OnTouchBegan();
  EXPECT_FALSE(ps.grenPressed);
  ps.OnTouchEnded();
  EXPECT_EQ(ps.grenadeAmmo, 2) << "a release without an accepted press throws nothing";

  level.Seconds(0.6f);  // 1.6 s after it
  ps.OnTouchBegan();
  EXPECT_TRUE(ps.grenPressed);
  level.Seconds(3);
  EXPECT_FLOAT_EQ(level.Find("Canvas/grenTime/Fill")->GetComponent<vm::Image>()->fillAmount, 1);
  ps.OnTouchEnded();
  EXPECT_FLOAT_EQ(ps.gLoadTime, 2);
  // Three grenades less the two accepted throws; the refused press cost none.
  EXPECT_EQ(level.Label("Canvas/Grenade/grens"), "1");
}

TEST_F(OnTheRange, TheLastGrenadeLocksTheControlAndAPickupFreesIt) {
  ps.grenadeAmmo = 1;
  Start({GunType::pistol});
  ps.OnTouchBegan();
  ps.OnTouchEnded();
  vm::Button& control = *ps.grenadeButton;
  EXPECT_FALSE(control.interactable);
  ps.AmmoReceived(PickupKind::grenade, GunType::none, 0);
  EXPECT_TRUE(control.interactable);
  // The amount passed was 0, so the one grenade comes from the pickup kind itself.
  EXPECT_EQ(ps.grenadeAmmo, 1);
  EXPECT_EQ(level.Label("Canvas/AmmoReceived"), "+Grenade");
}

// The first four shots meet no target and the last three do. 3 / 7 is 42.86 %, and the panel drops
// the fraction instead of rounding to 43.
TEST_F(OnTheRange, TheStatsPanelShowsTheShotsFiredAndTheShareThatHit) {
  Start({GunType::pistol});
  ButtonsHandler& buttons = *ButtonsHandler::Instance();
  for (int shot = 0; shot < 7; ++shot) {
    if (shot == 4) Place("Target", 12);  // three of the seven hit
    buttons.FireGun(true);
    level.Frames(2);
    buttons.FireGun(false);
    // Longer than the pistol's 0.5 s between shots, so every press fires exactly once.
    level.Seconds(0.55f);
  }
  ASSERT_EQ(ps.shotsFired, 7);
  ASSERT_EQ(ps.shotsHit, 3);
  level.gm().LevelCompleted();
  level.Seconds(4.2f);
  EXPECT_EQ(level.Label("Canvas/CompletedPanel/shotsN"), "7");
  EXPECT_EQ(level.Label("Canvas/CompletedPanel/accuracyN"), "42 %");
}

}  // namespace
}  // namespace vaultmire::test
